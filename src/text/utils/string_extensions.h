#pragma once

#include <optional>
#include <ranges>
#include <string>
#include <string_view>

#include "platform/base/culture_text.h"
#include "platform/base/format.h"

namespace Vell::Utils {

// Small operations on UTF-8 text. A character is a code point, and an ill-formed sequence counts as
// one U+FFFD. Safe from any thread.
class StringExtensions {
 public:
  using OptionalText = std::optional<std::string_view>;

  static bool IsNullOrWhiteSpace(OptionalText value);

  // The number of line feeds plus one, and 0 for none.
  static int NumberOfLines(OptionalText value);

  // The first lines, without the line feed that follows them. All of them for a limit below 1.
  static std::string TrimLines(std::string_view value, int maxNumberOfLines);

  static std::optional<std::string> TrimIfNotNull(OptionalText value,
                                                  OptionalText resultIfNull = std::nullopt);

  // A '*' for each character. Empty for blank text.
  static std::string ToPasswordString(std::string_view stringToConvert, bool showLastCharacter);

  // Hebrew and Arabic.
  static bool IsRightToLeftCharacter(char32_t c);
  static bool HasRightToLeftCharacters(std::string_view stringForChecking);

  // Reverses the words of every line, if the text has any right-to-left character. Line ends then
  // become "\n".
  static std::string FixRightToLeftWordOrderPerLine(std::string_view stringForFixing);

  // The characters within a word are in the order that is wanted, so the text comes back as it is.
  static std::string FixRightToLeftCharactersOrder(std::string_view stringForFixing);

  // Drops all from a '<' to the next '>' or the end, and any other '>'.
  static std::string RemoveHTMLTags(std::string_view source);

  // 32 lower-case hexadecimal digits.
  static std::string ToMD5(std::string_view source);

  // Whether every letter is a lower-case one.
  static bool IsLowerCase(std::string_view text);

  template <class... Args>
  static std::string SwapPlaceholders(std::string_view format, const Args&... args) {
    return Base::Format(format, args...);
  }

  static bool Contains(std::string_view source, std::string_view toCheck,
                       Base::StringComparison comparison = Base::StringComparison::Ordinal);

  // Reads digits and at most one '.' or ',' from the character at `startIndex`; there is no sign.
  // Raises an ApplicationError for empty input or when neither stands there, std::out_of_range for
  // the index, a FormatError for a lone mark and std::overflow_error for too large a number.
  static float ParseFloat(std::string_view input, int startIndex = 0);

  // Any of those errors gives false and 0.
  static bool TryParseFloat(std::string_view input, float& result, int startIndex = 0);
};

class ListExtensions {
 public:
  static bool IsNullOrEmpty(const std::ranges::sized_range auto& collection) {
    return std::ranges::empty(collection);
  }

  // For a pointer to a collection, or an optional one.
  template <class Nullable>
  requires(!std::ranges::range<Nullable>) static bool IsNullOrEmpty(const Nullable& collection) {
    return !collection || IsNullOrEmpty(*collection);
  }
};

}  // namespace Vell::Utils
