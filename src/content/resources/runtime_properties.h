#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Vantory {

// The values that load paths name in braces, as in "{Server}/logo.bundle". Main thread only.
class RuntimeProperties {
 public:
  // Adds a property, or replaces it. It is evaluated when first needed, and the value is kept.
  static void Register(std::string_view name, std::function<std::string()> evaluate);

  // Fills in the properties. Braces around anything else stay as they are. An error that a property
  // throws reaches the caller.
  static std::string Resolve(std::string_view text);

  // Has every property evaluated anew when it is next needed.
  static void ClearCachedPropertyValues();
};

}  // namespace Vantory
