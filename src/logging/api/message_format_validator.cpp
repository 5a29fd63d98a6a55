/*
 * Replaces named placeholders in a template by numbered ones in a single pass from brace to brace,
 * and caches each result under its template.
 */
#include "logging/api/message_format_validator.h"

#include "platform/base/unicode.h"

namespace Vell::Logging::Support {
namespace {

// The number of bytes in the word that the text begins with.
std::size_t WordLength(std::string_view text) {
  std::size_t length = 0;
  for (auto rest = text; !rest.empty() && Base::IsWordCharacter(Base::PopCodePoint(rest));) {
    // Runs only after a character was accepted, so the one that ends the word is not counted.
    length = text.size() - rest.size();
  }
  return length;
}

}  // namespace

const std::string& MessageFormatValidator::Get(std::string_view originalMessageFormat) {
  if (const auto known = _cache.find(originalMessageFormat); known != _cache.end()) {
    return known->second;
  }
  return _cache.emplace(originalMessageFormat, ConvertMessageFormat(originalMessageFormat))
      .first->second;
}

std::string MessageFormatValidator::ConvertMessageFormat(std::string_view originalMessageFormat) {
  std::string converted;
  std::string_view rest = originalMessageFormat;
  int counter = 0;
  for (std::size_t open; (open = rest.find('{')) != rest.npos;) {
    converted += rest.substr(0, open + 1);
    rest.remove_prefix(open + 1);
    const std::size_t length = WordLength(rest);
    // The closing brace must follow the word at once: "{Key:00} {Name}" becomes "{Key:00} {0}", so
    // a skipped placeholder uses up no number.
    if (length > 0 && rest.substr(length).starts_with('}')) {
      converted += std::to_string(counter++);
      // The closing brace stays in the rest and is copied with the next stretch.
      rest.remove_prefix(length);
    }
  }
  return converted.append(rest);
}

}  // namespace Vell::Logging::Support
