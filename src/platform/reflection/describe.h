/*
 * Builds the reflection data of a type through a chain of calls that runs while the code loads.
 * The constructor registers the type, and each further call writes straight into that record, so
 * there is no closing step. Members are stored as type-erased functions that take a void pointer
 * or a std::any and cast back to the static types known here. Order matters in places: NonPublic
 * and With act on whatever was added last.
 */
#pragma once

#include <any>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/macros.h"
#include "platform/reflection/assembly.h"
#include "platform/reflection/type.h"
#include "platform/reflection/values.h"

// Enters a type into the calling code's assembly when that loads. Write it once, in the source file
// that defines the type:
//
//   TIDEWELL_DESCRIBE(Door)
//       .Extends<Engine::Component>()
//       .Field("Width", &Door::Width).With(Tooltip{"In metres"})
//       .Method("Open", &Door::Open);
#define TIDEWELL_DESCRIBE(...) \
  TIDEWELL_AT_LOAD = ::Reflection::TypeBuilder<__VA_ARGS__>(TIDEWELL_ASSEMBLY_NAME)

// The same with access to the private members, for a class that declares
// `static const Reflection::Description Described;`.
#define TIDEWELL_DESCRIBE_PRIVATE(Class)             \
  const ::Reflection::Description Class::Described = \
      ::Reflection::TypeBuilder<Class>(TIDEWELL_ASSEMBLY_NAME)

namespace Reflection {

// An empty base that a static class member can be declared as. Initialising it from a builder
// copies only this base, as the builder's work is already in the registered type.
class Description {};

template <class T>
class TypeBuilder : public Description {
 public:
  explicit TypeBuilder(std::string_view assemblyName) : _type(Type::Register(typeid(T))) {
    Assembly& assembly = Assembly::Register(assemblyName);
    assembly.AddType(_type);
    _type._assembly = &assembly;
    _type._isAbstract = std::is_abstract_v<T>;
    // Seen from outside the class, so a private or protected constructor does not count, and
    // neither does an abstract type. Only here does a type get a function that creates it.
    if constexpr (std::is_default_constructible_v<T>) {
      _type._hasParameterlessConstructor = true;
      _type._create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    // Lets an instance be reached through a std::any that holds a shared pointer to it. Cloneable
    // types can also be held by value, so they get the same for T itself.
    if constexpr (std::is_class_v<T>) LookBehind<std::shared_ptr<T>>();
    if constexpr (std::is_base_of_v<ICloneable, T> && std::is_copy_constructible_v<T>) {
      LookBehind<T>();
    }
  }

  template <class Super>
  TypeBuilder& Extends() {
    // The base class is also entered among the supertypes, so it gets an upcast like any
    // interface.
    _type._baseType = &TypeOf<Super>();
    return Implements<Super>();
  }

  template <class Super>
  TypeBuilder& Implements() {
    static_assert(std::is_convertible_v<T*, Super*>, "The type must derive publicly from this.");
    // Goes by way of T because a base may lie at another address than the whole object, as with
    // several bases. Only the cast from T to Super adjusts the pointer, so the instance passed in
    // must point to a T.
    const auto upcast = [](void* instance) -> void* {
      return static_cast<Super*>(static_cast<T*>(instance));
    };
    _type._supertypes.push_back({&TypeOf<Super>(), upcast});
    return *this;
  }

  // Describe the enclosing class first.
  template <class Enclosing>
  TypeBuilder& NestedIn() {
    _type._declaringType = &TypeOf<Enclosing>();
    // Built from the enclosing type's full name as it is now: Lock nested in Door becomes
    // "Door+Lock". If the enclosing type were renamed later by its own NestedIn, this name would
    // not follow.
    _type._fullName = _type._declaringType->FullName() + '+' + _type.Name();
    return *this;
  }

  // Says that there is a parameterless constructor which is not public. A public one is found.
  TypeBuilder& NonPublicConstructor() {
    // Sets only the flag; no creating function is added, as this code cannot call such a
    // constructor.
    _type._hasParameterlessConstructor = true;
    return *this;
  }

  // A conversion operator, and a converting constructor.
  template <class Target>
  TypeBuilder& ConvertsTo() {
    return AddConversion<T, Target>();
  }
  template <class Source>
  TypeBuilder& ConvertsFrom() {
    return AddConversion<Source, T>();
  }

  template <class Value, class Class>
  TypeBuilder& Field(std::string_view name, Value Class::*member) {
    // The receiver is cast to T, not to Class, since the member may be inherited from a base at
    // another address.
    return AddField<Value>(
        name, false, [member](void* receiver) { return &(static_cast<T*>(receiver)->*member); });
  }
  template <class Value>
  TypeBuilder& Field(std::string_view name, Value* staticMember) {
    // A static member has one fixed address, so the receiver is ignored and may be null.
    return AddField<Value>(name, true, [staticMember](void*) { return staticMember; });
  }

  template <class Function>
  TypeBuilder& Method(std::string_view name, Function function) {
    // Whatever is not a member pointer, such as a static or free function, counts as static.
    MethodInfo& method = Add(_type._methods, name, !std::is_member_pointer_v<Function>);
    method._parameterCount = std::tuple_size_v<Detail::ParametersOf<Function>>;
    method._invoke = Detail::Invoker<T>(function);
    return *this;
  }

  template <class Getter>
  TypeBuilder& Property(std::string_view name, Getter getter) {
    static_assert(std::tuple_size_v<Detail::ParametersOf<Getter>> == 0, "A getter takes nothing.");
    Add(_type._properties, name, !std::is_member_pointer_v<Getter>)._get =
        Detail::Invoker<T>(getter);
    return *this;
  }
  template <class Getter, class Setter>
  TypeBuilder& Property(std::string_view name, Getter getter, Setter setter) {
    static_assert(std::tuple_size_v<Detail::ParametersOf<Setter>> == 1,
                  "A setter takes one value.");
    // Adds the entry with its getter, which leaves it at the back of the list for the setter to be
    // filled in.
    Property(name, getter);
    _type._properties.back()._setterType =
        &TypeOf<std::tuple_element_t<0, Detail::ParametersOf<Setter>>>();
    _type._properties.back()._set = Detail::Invoker<T>(setter);
    return *this;
  }

  // These two apply to the member described last, or before the first to the type itself. An
  // attribute is any copyable value.
  TypeBuilder& NonPublic() {
    _last->_isPublic = false;
    return *this;
  }
  TypeBuilder& With(std::any attribute) {
    _last->_attributes.push_back(std::move(attribute));
    return *this;
  }

 private:
  template <class Held>
  static void LookBehind() {
    // The stored function expects a std::any that holds exactly Held. For another type any_cast
    // gives null, which is then dereferenced, so callers must look it up by the type held.
    Type::Register(typeid(Held))._instanceBehind = [](const std::any& value) {
      return Instance(*std::any_cast<Held>(&value));
    };
  }

  template <class Source, class Target>
  TypeBuilder& AddConversion() {
    const auto convert = [](const std::any& value) -> std::any {
      return static_cast<Target>(Detail::ValueAs<Source>(value));
    };
    // Recorded on T in both directions, so ConvertsFrom leaves the source type's own record
    // untouched.
    _type._conversions.push_back({&TypeOf<Source>(), &TypeOf<Target>(), convert});
    return *this;
  }

  template <class Member>
  Member& Add(std::deque<Member>& members, std::string_view name, bool isStatic) {
    // Moves the target of NonPublic and With to the new member. The deque keeps earlier members in
    // place when it grows, so pointers to them stay valid.
    _last = &members.emplace_back();
    _last->_name = name;
    _last->_declaringType = &_type;
    _last->_isStatic = isStatic;
    return members.back();
  }

  template <class Declared, class Locate>
  TypeBuilder& AddField(std::string_view name, bool isStatic, Locate locate) {
    using Value = std::remove_const_t<Declared>;
    static_assert(std::is_copy_constructible_v<Value>, "A described field must be copyable.");

    FieldInfo& field = Add(_type._fields, name, isStatic);
    field._size = sizeof(Value);
    // Finds the field's address within a receiver; the other functions work on that address.
    // Constness is cast away to fit one signature, and a const field gets no setter below.
    field._locate = [locate](void* receiver) -> void* {
      return const_cast<Value*>(locate(receiver));
    };
    field._get = [](void* at) -> std::any { return *static_cast<Value*>(at); };
    if constexpr (!std::is_const_v<Declared>) {
      field._set = [](void* at, const std::any& value) {
        *static_cast<Value*>(at) = Detail::ValueAs<Value>(value);
      };
    }
    // A shared pointer is described by what it points to: a field of type shared_ptr<Door> has
    // Door as its field type and is marked as a reference, and its content is the object behind
    // it.
    if constexpr (Detail::SharedPointer<Value>) {
      field._isReference = true;
      field._fieldType = &TypeOf<typename Value::element_type>();
      field._content = [](void* at) { return Instance(*static_cast<const Value*>(at)); };
    } else {
      field._fieldType = &TypeOf<Value>();
      field._content = [](void* at) {
        // A pointer to the field itself with an empty owner. It keeps nothing alive, so the
        // instance may be used only while the object that contains the field exists.
        return Instance({std::shared_ptr<void>(), at}, TypeOf<Value>());
      };
    }
    return *this;
  }

  Type& _type;
  // Starts at the type, so attributes given before the first member land on the type itself.
  MemberInfo* _last = &_type;
};

}  // namespace Reflection
