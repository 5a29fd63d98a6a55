#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/culture.h"

// Numbers as text. A format is one of
//   empty, "G" or "R"    the shortest text that reads back as the same number
//   "D4", "X4", "x4"     an integer in decimal or hexadecimal, with at least that many digits
//   "F2", "N2"           that many decimals (2 when not given); N also groups the thousands
//   "0.00", "#,##0.#"    a pattern, in which '0' always shows a digit and '#' only a needed one
// Rounding is half away from zero. Any other format raises a FormatError.
namespace Base {

void AppendInteger(std::string& out, bool isNegative, std::uint64_t magnitude, int bitWidth,
                   std::string_view format, const Culture& culture);
void AppendNumber(std::string& out, float value, std::string_view format, const Culture& culture);
void AppendNumber(std::string& out, double value, std::string_view format, const Culture& culture);

// Reads a number from the start of the text as std::from_chars does in its general format, which
// the standard library of some platforms lacks for floating point: the result is correctly rounded,
// and a value that is out of range leaves `value` as it was.
std::from_chars_result ReadNumber(std::string_view text, double& value);
std::from_chars_result ReadNumber(std::string_view text, float& value);

}  // namespace Base
