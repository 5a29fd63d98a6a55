#pragma once

#include <any>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/macros.h"

// Puts an attribute, which is any copyable value, on the assembly that the calling code is in.
#define TIDEWELL_ASSEMBLY_ATTRIBUTE(...) \
  TIDEWELL_AT_LOAD =                     \
      (::Reflection::Assembly::Register(TIDEWELL_ASSEMBLY_NAME).AddAttribute(__VA_ARGS__), 0)

namespace Reflection {

class Type;

// A named unit of code: built into the application, or a loaded module. The build gives each target
// its name as TIDEWELL_ASSEMBLY_NAME. Assemblies live as long as the process, and every call is
// safe from any thread.
class Assembly {
 public:
  // Every assembly, in the order of registration.
  static std::vector<const Assembly*> All();

  // The assembly of that name, or null.
  static const Assembly* Find(std::string_view name);

  // The assembly of that name, which is made when there is none yet.
  static Assembly& Register(std::string_view name);

  // Called by the build's generated code. `exports` must stay valid.
  static Assembly& RegisterBuiltIn(std::string_view name, std::string_view exports);

  explicit Assembly(std::string_view name) : _name(name) {}

  const std::string& Name() const { return _name; }

  bool IsBuiltIn() const { return _isBuiltIn; }

  // The symbols that a built-in assembly exports, sorted, each ended by a line feed.
  std::string_view Exports() const { return _exports; }

  // The described types, in the order of their description.
  std::vector<const Type*> Types() const;
  void AddType(const Type& type);

  // The first attribute of type T.
  template <class T>
  std::optional<T> Attribute() const {
    const std::lock_guard lock(_mutex);
    for (const std::any& attribute : _attributes) {
      if (const T* found = std::any_cast<T>(&attribute)) return *found;
    }
    return std::nullopt;
  }
  void AddAttribute(std::any attribute);

 private:
  const std::string _name;
  bool _isBuiltIn = false;
  std::string_view _exports;
  mutable std::mutex _mutex;
  std::vector<const Type*> _types;
  std::vector<std::any> _attributes;
};

}  // namespace Reflection
