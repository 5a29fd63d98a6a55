#pragma once

#include <string_view>

#include "platform/base/culture.h"

// What needs a language's rules for text. Safe from any thread.
namespace Base {

// One-to-one mappings of a UTF-16 unit. In Turkish, for example, the lower case of I is ı.
char16_t ToLower(char16_t unit, const Culture& culture);
char16_t ToUpper(char16_t unit, const Culture& culture);

enum class StringComparison {
  CurrentCulture,
  CurrentCultureIgnoreCase,
  InvariantCulture,
  InvariantCultureIgnoreCase,
  Ordinal,
  OrdinalIgnoreCase,
};

// Whether `part` occurs in the text. The empty part always does.
bool Contains(std::string_view text, std::string_view part, StringComparison comparison);

}  // namespace Base
