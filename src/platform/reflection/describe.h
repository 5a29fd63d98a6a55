#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/base/macros.h"
#include "platform/reflection/assembly.h"
#include "platform/reflection/type.h"

// Enters a type into the calling code's assembly when that loads. Write it once, in the source file
// that defines the type:
//
//   TIDEWELL_DESCRIBE(Door).Extends<Engine::Component>().Implements<IOpenable>();
#define TIDEWELL_DESCRIBE(...) \
  TIDEWELL_AT_LOAD = ::Reflection::TypeBuilder<__VA_ARGS__>(TIDEWELL_ASSEMBLY_NAME)

namespace Reflection {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string_view assemblyName) : _type(Type::Register(typeid(T))) {
    Assembly& assembly = Assembly::Register(assemblyName);
    assembly.AddType(_type);
    _type._assembly = &assembly;
    if constexpr (std::is_default_constructible_v<T>) {
      _type._create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
  }

  template <class Super>
  TypeBuilder& Extends() {
    return Implements<Super>();
  }

  template <class Super>
  TypeBuilder& Implements() {
    static_assert(std::is_convertible_v<T*, Super*>, "The type must derive publicly from this.");
    const auto upcast = [](void* instance) -> void* {
      return static_cast<Super*>(static_cast<T*>(instance));
    };
    _type._supertypes.push_back({&TypeOf<Super>(), upcast});
    return *this;
  }

 private:
  Type& _type;
};

}  // namespace Reflection
