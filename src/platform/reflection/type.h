#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Reflection {

class Assembly;

// What the registry knows of one C++ type. Every type has a name; the rest comes from its
// description (see describe.h). There is one Type for each C++ type in the process, so types are
// compared by address. Reading is safe from any thread once the type's library has loaded.
class Type {
 public:
  static const Type& Of(const std::type_info& info) { return Register(info); }

  // The first described type with that full name, or null.
  static const Type* Find(std::string_view fullName);

  explicit Type(const std::type_info& info);
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;

  // "SceneNode", and "Engine.SceneNode".
  const std::string& Name() const { return _name; }
  const std::string& FullName() const { return _fullName; }

  // The assembly that described the type, or null.
  const Assembly* DeclaringAssembly() const { return _assembly; }

  // Whether `other` is this type, or extends or implements it.
  bool IsAssignableFrom(const Type& other) const;

  // A new instance, seen as T. Raises an InvalidOperationError when the type was not described or
  // has no public parameterless constructor, and std::bad_cast when it is not a T.
  template <class T>
  std::shared_ptr<T> CreateInstance() const {
    return std::static_pointer_cast<T>(CreateInstanceAs(Of(typeid(T))));
  }

  const std::string& ToString() const { return _fullName; }

 private:
  template <class>
  friend class TypeBuilder;

  struct Supertype {
    const Type* Target;
    void* (*Upcast)(void*);
  };

  static Type& Register(const std::type_info& info);

  // The `target` part of an instance of this type, or null when it has none.
  void* Upcast(void* instance, const Type& target) const;

  std::shared_ptr<void> CreateInstanceAs(const Type& target) const;

  std::string _name;
  std::string _fullName;
  const Assembly* _assembly = nullptr;
  std::vector<Supertype> _supertypes;
  std::shared_ptr<void> (*_create)() = nullptr;
};

template <class T>
const Type& TypeOf() {
  static const Type& type = Type::Of(typeid(T));
  return type;
}

}  // namespace Reflection
