#pragma once

#include <string>
#include <string_view>

namespace Base {

// How one language and region write numbers. Cultures live as long as the process, and every call
// is safe from any thread.
struct Culture {
  // Belongs to no region, for text that programs read.
  static const Culture& Invariant();

  // The culture of a locale such as "de-DE".
  static const Culture& Named(std::string_view name);

  // That of the user's locale, until it is set.
  static const Culture& Current();
  static void SetCurrent(const Culture& culture);

  std::string Name;
  std::string DecimalSeparator = ".";
  std::string GroupSeparator = ",";
  std::string NegativeSign = "-";
  std::string NaNSymbol = "NaN";
  std::string InfinitySymbol = "Infinity";
};

}  // namespace Base
