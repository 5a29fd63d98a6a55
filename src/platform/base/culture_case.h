#pragma once

#include "platform/base/culture.h"

// Letters and their case in a culture, one UTF-16 unit at a time. Safe from any thread.
namespace Base {

bool IsLetter(char16_t unit);

// One-to-one mappings. In Turkish, for example, the lower case of I is the dotless ı.
char16_t ToLower(char16_t unit, const Culture& culture);
char16_t ToUpper(char16_t unit, const Culture& culture);

}  // namespace Base
