#include "platform/base/culture_text.h"

#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/uchar.h>

#include <stdexcept>

#include "platform/base/unicode.h"

namespace Base {
namespace {

icu::UnicodeString ToIcu(std::string_view text) { return icu::UnicodeString::fromUTF8(text); }

std::string UpperInvariant(std::string_view text) {
  std::string upper;
  while (!text.empty()) AppendUtf8(upper, ToUpperInvariant(PopCodePoint(text)));
  return upper;
}

bool ContainsInCulture(std::string_view text, std::string_view part, const Culture& culture,
                       bool ignoreCase) {
  if (part.empty() || text.empty()) return part.empty();
  UErrorCode status = U_ZERO_ERROR;
  icu::StringSearch search(ToIcu(part), ToIcu(text), icu::Locale(culture.Name.c_str()), nullptr,
                           status);
  if (U_FAILURE(status)) return false;
  search.getCollator()->setStrength(ignoreCase ? icu::Collator::SECONDARY
                                               : icu::Collator::TERTIARY);
  search.reset();
  return search.first(status) != USEARCH_DONE;
}

}  // namespace

bool IsLetter(char32_t character) { return u_isalpha(character); }

bool IsLower(char32_t character) { return u_islower(character); }

bool IsDigit(char32_t character) { return u_isdigit(character); }

std::string ToUpper(std::string_view text, const Culture& culture) {
  std::string upper;
  return ToIcu(text).toUpper(icu::Locale(culture.Name.c_str())).toUTF8String(upper);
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
