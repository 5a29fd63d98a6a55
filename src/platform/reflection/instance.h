#pragma once

#include <any>
#include <concepts>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Reflection {

class Type;

// An object of any class, or none, together with its type: its actual type where that was
// described, else the type through which it was given.
class Instance {
 public:
  Instance() = default;
  Instance(std::nullptr_t) {}

  // Shares the ownership.
  template <class T>
  Instance(const std::shared_ptr<T>& object) {
    if (object) Bind(object, *object);
  }

  // Only refers to the object.
  template <class T>
  requires(std::is_class_v<T> && !std::same_as<std::remove_const_t<T>, Instance> &&
           !requires { typename T::weak_type; }) Instance(T& object) {
    Bind(nullptr, object);
  }

  Instance(std::shared_ptr<void> address, const Type& type)
      : _address(std::move(address)), _type(&type) {}

  // The object behind a value that is a shared_ptr to a described type, or a described ICloneable.
  // None for any other value.
  static Instance Behind(const std::any& value);

  explicit operator bool() const { return _address != nullptr; }
  void* Address() const { return _address.get(); }

  // Whether it keeps the object alive.
  bool IsOwning() const { return _address.use_count() > 0; }

  // Raises a NullReferenceError for none.
  const Type& GetType() const;

  // The object's `type` part, or null when it is none or no such thing.
  std::shared_ptr<void> As(const Type& type) const;
  template <class T>
  std::shared_ptr<T> As() const {
    return std::static_pointer_cast<T>(As(TypeFor(typeid(T))));
  }

  // Whether both are the same object, through whichever of its types they were given.
  bool IsSameAs(const Instance& other) const;

 private:
  static const Type& TypeFor(const std::type_info& info);
  static bool IsDescribed(const std::type_info& info);

  template <class T>
  void Bind(const std::shared_ptr<const void>& owner, T& object) {
    const void* address = &object;
    const std::type_info* info = &typeid(T);
    if constexpr (std::is_polymorphic_v<T>) {
      if (IsDescribed(typeid(object))) {
        address = dynamic_cast<const void*>(&object);
        info = &typeid(object);
      }
    }
    _address = {owner, const_cast<void*>(address)};
    _type = &TypeFor(*info);
  }

  std::shared_ptr<void> _address;
  const Type* _type = nullptr;
};

// A type that can make a copy of itself. Describe it as implementing this.
class ICloneable {
 public:
  virtual ~ICloneable() = default;

  virtual std::any Clone() const = 0;
};

}  // namespace Reflection
