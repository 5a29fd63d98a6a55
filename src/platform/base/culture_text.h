#pragma once

#include <string>
#include <string_view>

#include "platform/base/culture.h"

// What needs Unicode's character classes, or a language's rules. Safe from any thread.
namespace Base {

bool IsLetter(char32_t character);
bool IsLower(char32_t character);

// A decimal digit of any script.
bool IsDigit(char32_t character);

std::string ToUpper(std::string_view text, const Culture& culture);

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
