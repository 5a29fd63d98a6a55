#pragma once

#include <any>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/reflection/members.h"

namespace Reflection {

class Assembly;

// What the registry knows of one C++ type. Every type has its names (see type_names.h); the rest
// comes from its description (see describe.h). There is one Type for each C++ type in the process,
// so types are compared by address. Reading is safe from any thread once the type's library has
// loaded.
class Type final : public MemberInfo {
 public:
  using Conversion = std::any (*)(const std::any& value);

  static const Type& Of(const std::type_info& info) { return Register(info); }

  // The first described type with that full or assembly-qualified name, or null.
  static const Type* Find(std::string_view name);

  explicit Type(const std::type_info& info);

  // "Engine.SceneNode". A nested type's name follows a plus sign: "Game.Door+Hinge".
  const std::string& FullName() const { return _fullName; }

  // "Engine.SceneNode, Tidewell.Engine".
  std::string AssemblyQualifiedName() const;

  // The simple names of a template's arguments.
  const std::vector<std::string>& GenericArgumentNames() const { return _genericArgumentNames; }

  // The assembly that described the type, or null.
  const Assembly* DeclaringAssembly() const { return _assembly; }

  // The class that it extends, or null.
  const Type* BaseType() const { return _baseType; }

  // Whether `other` is this type, or extends or implements it.
  bool IsAssignableFrom(const Type& other) const;

  bool IsAbstract() const { return _isAbstract; }

  // Public or not.
  bool HasParameterlessConstructor() const { return _hasParameterlessConstructor; }

  // Those that this type itself declares, in the order of its description.
  const std::deque<FieldInfo>& Fields() const { return _fields; }
  const std::deque<MethodInfo>& Methods() const { return _methods; }
  const std::deque<PropertyInfo>& Properties() const { return _properties; }

  // The conversion that either type was described with, or null.
  Conversion FindConversionTo(const Type& target) const;

  // Whether it was described, and has a public parameterless constructor.
  bool CanCreateInstance() const { return _create != nullptr; }

  // A new instance, seen as T. Raises an InvalidOperationError when none can be created, and
  // std::bad_cast when it is not a T.
  template <class T>
  std::shared_ptr<T> CreateInstance() const {
    return std::static_pointer_cast<T>(CreateInstanceAs(Of(typeid(T))));
  }

  const std::string& ToString() const { return _fullName; }

 private:
  template <class>
  friend class TypeBuilder;
  friend class Instance;

  struct Supertype {
    const Type* Target;
    void* (*Upcast)(void*);
  };

  struct KnownConversion {
    const Type* From;
    const Type* To;
    Conversion Convert;
  };

  static Type& Register(const std::type_info& info);

  const MemberInfo* Inherited() const override { return _baseType; }

  // The `target` part of an instance of this type, or null when it has none.
  void* Upcast(void* instance, const Type& target) const;

  std::shared_ptr<void> CreateInstanceAs(const Type& target) const;

  std::string _fullName;
  std::vector<std::string> _genericArgumentNames;
  const Assembly* _assembly = nullptr;
  const Type* _baseType = nullptr;
  std::vector<Supertype> _supertypes;
  std::deque<FieldInfo> _fields;
  std::deque<MethodInfo> _methods;
  std::deque<PropertyInfo> _properties;
  std::vector<KnownConversion> _conversions;
  std::shared_ptr<void> (*_create)() = nullptr;
  Instance (*_instanceBehind)(const std::any& value) = nullptr;
  bool _isAbstract = false;
  bool _hasParameterlessConstructor = false;
};

template <class T>
const Type& TypeOf() {
  static const Type& type = Type::Of(typeid(T));
  return type;
}

}  // namespace Reflection
