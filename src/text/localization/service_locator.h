#pragma once

#include <memory>

#include "platform/reflection/type.h"

// The game's way of finding its services.
class IServiceLocator {
 public:
  virtual ~IServiceLocator() = default;

  // The service of type T, or null.
  template <class T>
  std::shared_ptr<T> Get() {
    return Find(Reflection::TypeOf<T>()).template As<T>();
  }

 private:
  // An object that is of that type, or is described as implementing it; or none.
  virtual Reflection::Instance Find(const Reflection::Type& type) = 0;
};

// Main thread only.
class ServiceLocator {
 public:
  // Call it before the first label starts.
  static void Install(std::shared_ptr<IServiceLocator> locator);

  // Null until one is installed.
  static const std::shared_ptr<IServiceLocator>& Instance();

  // Raises a NullReferenceError when no locator is installed.
  template <class T>
  static std::shared_ptr<T> Get() {
    return Required()->Get<T>();
  }

 private:
  static std::shared_ptr<IServiceLocator> Required();
};
