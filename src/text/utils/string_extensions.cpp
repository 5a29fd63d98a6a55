/*
 * Works on UTF-8 text held as bytes, with no state between calls. Code that judges or masks
 * characters eats a view from the front with PopCodePoint until it is empty, while code that looks
 * for line feeds, spaces or angle brackets can go byte by byte, as no byte of a multi-byte
 * sequence equals an ASCII character. To parse a number, LeadingNumber cuts out a plain digit
 * string and ToFloat converts it; failures travel as exceptions, which TryParseFloat turns into
 * false.
 */
#include "text/utils/string_extensions.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "platform/base/unicode.h"

namespace Vell::Utils {
namespace {

constexpr std::pair<char32_t, char32_t> RightToLeftRanges[] = {
    {0x0590, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}};

// Stops at the first match. Empty text gives false, so IsLowerCase, which negates the result,
// holds for empty text and for text without letters.
bool AnyCharacter(std::string_view text, bool (*matches)(char32_t)) {
  while (!text.empty()) {
    if (matches(Base::PopCodePoint(text))) return true;
  }
  return false;
}

std::string ReverseWordOrderPerLine(std::string_view text) {
  // A '\r' left at the end of a line would cling to its last word and move to the front with it.
  // The words below are views into this string.
  const std::string unixText = Base::ReplaceAll(text, "\r\n", "\n");
  std::vector<std::string> lines;
  for (const std::string_view line : Base::Split(unixText, '\n')) {
    std::vector<std::string_view> words = Base::Split(line, ' ');
    std::ranges::reverse(words);
    lines.push_back(Base::Join(words, " "));
  }
  return Base::Join(lines, "\n");
}

// The digits and the first mark at the start of the text, the mark written as a point.
std::string LeadingNumber(std::string_view text) {
  std::string number;
  bool hasMark = false;
  while (!text.empty()) {
    const char32_t c = Base::PopCodePoint(text);
    const bool isMark = c == '.' || c == ',';
    // The exchange lets the first mark through and stops at the second, so "1.234,5" gives
    // "1.234".
    if (isMark ? std::exchange(hasMark, true) : !Base::IsDigit(c)) break;
    Base::AppendUtf8(number, isMark ? U'.' : c);
  }
  return number;
}

float ToFloat(const std::string& number) {
  float value = 0;
  const auto [end, error] = Base::ReadNumber(number, value);
  if (end != number.data() + number.size()) {
    throw Base::FormatError("Input string was not in a correct format.");
  }
  // Out of range is either too large, or so small that it reads as 0.
  if (error == std::errc::result_out_of_range &&
      number.find_first_not_of('0') != number.find('.')) {
    // A 1 with forty zeros has its first other character than '0' at 0 and no point, so it raises.
    // In "0." with sixty zeros and a 1, both searches give 1, and the result is 0.
    throw std::overflow_error("Value was either too large or too small for a Single.");
  }
  return value;
}

}  // namespace

bool StringExtensions::IsNullOrWhiteSpace(OptionalText value) {
  return !value || Base::IsBlank(*value);
}

int StringExtensions::NumberOfLines(OptionalText value) {
  // A line feed at the end opens one more line, so "a\nb\n" counts 3, and empty text counts 1.
  return value ? static_cast<int>(std::ranges::count(*value, '\n')) + 1 : 0;
}

std::string StringExtensions::TrimLines(std::string_view value, int maxNumberOfLines) {
  int lineFeeds = 0;
  // With a limit of 2, "a\nb\nc" ends before its second line feed, as "a\nb". The count is 1 at
  // the first comparison, so a limit of 0 never matches and the whole text is kept.
  const auto isLastLineEnd = [&](char c) { return c == '\n' && ++lineFeeds == maxNumberOfLines; };
  return std::string(value.begin(), std::ranges::find_if(value, isLastLineEnd));
}

std::optional<std::string> StringExtensions::TrimIfNotNull(OptionalText value,
                                                           OptionalText resultIfNull) {
  if (value) return std::string(Base::Trim(*value));
  return std::optional<std::string>(resultIfNull);
}

std::string StringExtensions::ToPasswordString(std::string_view stringToConvert,
                                               bool showLastCharacter) {
  std::string masked;
  if (Base::IsBlank(stringToConvert)) return masked;
  while (!stringToConvert.empty()) {
    const char32_t c = Base::PopCodePoint(stringToConvert);
    // The character has already left the view, so an empty view means that it was the last: "abc"
    // becomes "**c", and a single character is shown as it is.
    Base::AppendUtf8(masked, showLastCharacter && stringToConvert.empty() ? c : U'*');
  }
  return masked;
}

bool StringExtensions::IsRightToLeftCharacter(char32_t c) {
  return std::ranges::any_of(
      RightToLeftRanges, [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool StringExtensions::HasRightToLeftCharacters(std::string_view stringForChecking) {
  return AnyCharacter(stringForChecking, IsRightToLeftCharacter);
}

std::string StringExtensions::FixRightToLeftWordOrderPerLine(std::string_view stringForFixing) {
  if (!HasRightToLeftCharacters(stringForFixing)) return std::string(stringForFixing);
  return ReverseWordOrderPerLine(stringForFixing);
}

std::string StringExtensions::FixRightToLeftCharactersOrder(std::string_view stringForFixing) {
  return std::string(stringForFixing);
}

std::string StringExtensions::RemoveHTMLTags(std::string_view source) {
  std::string text;
  bool isInsideTag = false;
  for (const char c : source) {
    // No depth is kept: in "a<<b>c" the first '>' ends the tag, which leaves "ac".
    if (c == '<' || c == '>') {
      isInsideTag = c == '<';
    } else if (!isInsideTag) {
      text += c;
    }
  }
  return text;
}

std::string StringExtensions::ToMD5(std::string_view source) {
  return Base::ToHex(Base::Md5Of(source));
}

bool StringExtensions::IsLowerCase(std::string_view text) {
  return !AnyCharacter(text, [](char32_t c) { return Base::IsLetter(c) && !Base::IsLower(c); });
}

bool StringExtensions::Contains(std::string_view source, std::string_view toCheck,
                                Base::StringComparison comparison) {
  return Base::Contains(source, toCheck, comparison);
}

float StringExtensions::ParseFloat(std::string_view input, int startIndex) {
  if (input.empty()) throw Base::ApplicationError("Input string cannot be empty");
  std::string_view rest = input;
  // The index counts code points, not bytes: index 1 of "é5" is the '5'. A negative index takes no
  // step here and is refused below, as is one equal to the length.
  for (int i = 0; i < startIndex && !rest.empty(); ++i) Base::PopCodePoint(rest);
  if (startIndex < 0 || rest.empty()) {
    throw std::out_of_range("The start index is outside the text.");
  }

  const std::string number = LeadingNumber(rest);
  if (number.empty()) {
    throw Base::ApplicationError(Base::Format(
        "No digits found in input string '{0}' at starting index {1}", input, startIndex));
  }
  return ToFloat(number);
}

bool StringExtensions::TryParseFloat(std::string_view input, float& result, int startIndex) {
  try {
    // Assigned only once ParseFloat has returned; after a failure the caller's earlier value is
    // replaced by 0, not kept.
    result = ParseFloat(input, startIndex);
    return true;
  } catch (const std::exception&) {
    result = 0;
    return false;
  }
}

}  // namespace Vell::Utils
