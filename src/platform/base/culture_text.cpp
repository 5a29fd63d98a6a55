/*
 * Maps the case of single UTF-16 units and searches UTF-8 text, with ICU supplying the rules of
 * each culture. A case mapping asks ICU's string functions first, because they know the locale,
 * and falls back on the plain per-character mapping. A search by culture goes through ICU's
 * collation, while an ordinal one compares bytes, after both sides are put in upper case if case
 * is to be ignored.
 */
#include "platform/base/culture_text.h"

#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <optional>
#include <stdexcept>

#include "platform/base/unicode.h"

namespace Base {
namespace {

// Nothing when the culture's mapping is longer than one unit, as that of ß to SS is.
std::optional<char16_t> MapCase(decltype(u_strToLower) map, char16_t unit, const Culture& culture) {
  char16_t mapped = 0;
  UErrorCode status = U_ZERO_ERROR;
  // ICU returns the length that the whole result needs, even when only one unit fits. The upper
  // case of ß gives 2 here, so the caller falls back.
  if (map(&mapped, 1, &unit, 1, culture.Name.c_str(), &status) != 1) return std::nullopt;
  return mapped;
}

icu::UnicodeString ToIcu(std::string_view text) { return icu::UnicodeString::fromUTF8(text); }

std::string UpperInvariant(std::string_view text) {
  std::string upper;
  while (!text.empty()) AppendUtf8(upper, ToUpperInvariant(PopCodePoint(text)));
  return upper;
}

bool ContainsInCulture(std::string_view text, std::string_view part, const Culture& culture,
                       bool ignoreCase) {
  // ICU's search takes neither an empty pattern nor an empty text as valid, so both are settled
  // here.
  if (part.empty() || text.empty()) return part.empty();
  UErrorCode status = U_ZERO_ERROR;
  icu::StringSearch search(ToIcu(part), ToIcu(text), icu::Locale(culture.Name.c_str()), nullptr,
                           status);
  if (U_FAILURE(status)) return false;
  // Secondary strength overlooks case but still tells accents apart.
  search.getCollator()->setStrength(ignoreCase ? icu::Collator::SECONDARY
                                               : icu::Collator::TERTIARY);
  // The search has already prepared the pattern at the old strength, and takes up the new one only
  // on a reset.
  search.reset();
  return search.first(status) != USEARCH_DONE;
}

}  // namespace

char16_t ToLower(char16_t unit, const Culture& culture) {
  return MapCase(u_strToLower, unit, culture).value_or(u_tolower(unit));
}

char16_t ToUpper(char16_t unit, const Culture& culture) {
  return MapCase(u_strToUpper, unit, culture).value_or(u_toupper(unit));
}

bool Contains(std::string_view text, std::string_view part, StringComparison comparison) {
  using enum StringComparison;
  switch (comparison) {
    case CurrentCulture:
    case CurrentCultureIgnoreCase:
      return ContainsInCulture(text, part, Culture::Current(), comparison != CurrentCulture);
    case InvariantCulture:
    case InvariantCultureIgnoreCase:
      return ContainsInCulture(text, part, Culture::Invariant(), comparison != InvariantCulture);
    case Ordinal:
      return text.find(part) != text.npos;
    case OrdinalIgnoreCase:
      return UpperInvariant(text).find(UpperInvariant(part)) != std::string::npos;
  }
  throw std::invalid_argument("There is no such string comparison.");
}

}  // namespace Base
