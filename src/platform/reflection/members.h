#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/enum_names.h"
#include "platform/reflection/instance.h"

// A value travels as a std::any of exactly its type; none is the empty one. Where a std::string is
// wanted, other text will do, and where a shared_ptr is, none or one to a subtype. Any other value
// raises std::invalid_argument before anything is changed, as does an object of the wrong type.
namespace Reflection {

template <class>
class TypeBuilder;

// Which members a search finds. It needs one of the first two, and one of the last two.
enum class BindingFlags { Instance = 4, Static = 8, Public = 16, NonPublic = 32 };
TIDEWELL_FLAGS(BindingFlags, Instance, Static, Public, NonPublic)

// The attributes that take a public field out of serialisation, and put a private one in.
struct NonSerialized {};
struct SerializeField {};

// What types, fields, methods and properties have in common.
class MemberInfo {
 public:
  MemberInfo(const MemberInfo&) = delete;
  MemberInfo& operator=(const MemberInfo&) = delete;
  virtual ~MemberInfo() = default;

  const std::string& Name() const { return _name; }

  // Null for a type that is not nested.
  const Type* DeclaringType() const { return _declaringType; }

  bool IsPublic() const { return _isPublic; }
  bool IsStatic() const { return _isStatic; }
  bool Matches(BindingFlags flags) const;

  // The first attribute of type T, or null. With `inherit`, those of a type's base classes count,
  // and those of the methods and properties that this one overrides.
  template <class T>
  const T* Attribute(bool inherit = false) const {
    for (const MemberInfo* member = this; member;
         member = inherit ? member->Inherited() : nullptr) {
      for (const std::any& attribute : member->_attributes) {
        if (const T* found = std::any_cast<T>(&attribute)) return found;
      }
    }
    return nullptr;
  }

 protected:
  MemberInfo() = default;

  // The part of the object that declares this member. Null for a static member.
  void* Receiver(const Instance& object) const;

  std::string _name;

 private:
  template <class>
  friend class TypeBuilder;

  virtual const MemberInfo* Inherited() const { return nullptr; }

  const Type* _declaringType = nullptr;
  std::vector<std::any> _attributes;
  bool _isPublic = true;
  bool _isStatic = false;
};

// The object is ignored for a static field.
class FieldInfo final : public MemberInfo {
 public:
  // Whether it is a shared_ptr. Its type is then that which it points to.
  bool IsReference() const { return _isReference; }
  const Type& FieldType() const { return *_fieldType; }

  bool IsInitOnly() const { return !_set; }

  std::any GetValue(const Instance& object) const { return _get(Address(object)); }

  // Raises an InvalidOperationError for a field that is const.
  void SetValue(const Instance& object, const std::any& value) const;

  // The value where it lies, or what a reference points to.
  Instance Content(const Instance& object) const { return _content(Address(object)); }

  // Where the field lies, and how many bytes it takes.
  void* Address(const Instance& object) const { return _locate(Receiver(object)); }
  std::size_t Size() const { return _size; }

 private:
  template <class>
  friend class TypeBuilder;

  const Type* _fieldType = nullptr;
  bool _isReference = false;
  std::size_t _size = 0;
  std::function<void*(void* receiver)> _locate;
  std::any (*_get)(void* field) = nullptr;
  void (*_set)(void* field, const std::any& value) = nullptr;
  Instance (*_content)(void* field) = nullptr;
};

class MethodInfo final : public MemberInfo {
 public:
  // Returns none for a method without a result. The wrong number of arguments raises
  // std::invalid_argument.
  std::any Invoke(const Instance& object, std::span<const std::any> arguments) const;

 private:
  template <class>
  friend class TypeBuilder;

  const MemberInfo* Inherited() const override;

  std::size_t _parameterCount = 0;
  std::function<std::any(void* receiver, const std::any* arguments)> _invoke;
};

class PropertyInfo final : public MemberInfo {
 public:
  // The type that the setter takes, or null without one.
  const Type* SetterType() const { return _setterType; }

  std::any GetValue(const Instance& object) const { return _get(Receiver(object), nullptr); }

  // Raises an InvalidOperationError without a setter.
  void SetValue(const Instance& object, const std::any& value) const;

 private:
  template <class>
  friend class TypeBuilder;

  const MemberInfo* Inherited() const override;

  const Type* _setterType = nullptr;
  std::function<std::any(void* receiver, const std::any* arguments)> _get;
  std::function<std::any(void* receiver, const std::any* arguments)> _set;
};

}  // namespace Reflection
