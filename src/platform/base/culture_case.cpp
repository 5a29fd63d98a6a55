#include "platform/base/culture_case.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <optional>

namespace Base {
namespace {

// Nothing when the culture's mapping is longer than one unit, as that of ß to SS is.
std::optional<char16_t> MapCase(decltype(u_strToLower) map, char16_t unit, const Culture& culture) {
  char16_t mapped = 0;
  UErrorCode status = U_ZERO_ERROR;
  if (map(&mapped, 1, &unit, 1, culture.Name.c_str(), &status) != 1) return std::nullopt;
  return mapped;
}

}  // namespace

bool IsLetter(char16_t unit) { return u_isalpha(unit); }

char16_t ToLower(char16_t unit, const Culture& culture) {
  return MapCase(u_strToLower, unit, culture).value_or(u_tolower(unit));
}

char16_t ToUpper(char16_t unit, const Culture& culture) {
  return MapCase(u_strToUpper, unit, culture).value_or(u_toupper(unit));
}

}  // namespace Base
