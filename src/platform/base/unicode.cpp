/*
 * Decodes, encodes, classifies and compares Unicode text with ICU's macros and property tables.
 * Most functions that take UTF-8 consume a view one character at a time through PopCodePoint, and
 * those that build UTF-8 append through AppendUtf8, so both directions treat bad input alike.
 * Comparison and hashing fold case with the same upper-case mapping, which keeps keys that compare
 * equal in the same bucket.
 */
#include "platform/base/unicode.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/base/keyed_hash.h"

namespace Base {

char32_t PopCodePoint(std::string_view& text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // Four bytes hold the longest UTF-8 sequence, and the limit keeps the cast to 32 bits in range
  // for a text of any length.
  const auto available = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 4));
  std::int32_t used = 0;
  UChar32 character = 0;
  // Bad input still advances by at least one byte, so loops that pop until the text is empty come
  // to an end.
  U8_NEXT_OR_FFFD(bytes, used, available, character);
  text.remove_prefix(used);
  return character;
}

void AppendUtf8(std::string& out, char32_t character) {
  // The append macro below checks nothing, so values that UTF-8 cannot encode are replaced first.
  if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = ReplacementCharacter;
  char bytes[U8_MAX_LENGTH];
  std::size_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, character);
  out.append(bytes, length);
}

void AppendUtf8(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t character = 0;
    // An unpaired surrogate reads as U+FFFD.
    U16_NEXT_OR_FFFD(text.data(), i, text.size(), character);
    AppendUtf8(out, character);
  }
}

std::string ToUtf8(std::u16string_view text) {
  std::string result;
  AppendUtf8(result, text);
  return result;
}

std::u16string ToUtf16(std::string_view text) {
  // UTF-16 never needs more units than UTF-8 has bytes: one byte gives one unit, four give two,
  // and a bad sequence of one or more gives one. The unchecked appends therefore stay inside this
  // buffer.
  std::u16string result(text.size(), u'\0');
  std::size_t length = 0;
  while (!text.empty()) {
    const char32_t character = PopCodePoint(text);
    U16_APPEND_UNSAFE(result.data(), length, character);
  }
  result.resize(length);
  return result;
}

std::string ToValidUtf8(std::string_view text) {
  std::string result;
  // Only a first guess: a single bad byte grows to the three bytes of U+FFFD.
  result.reserve(text.size());
  while (!text.empty()) AppendUtf8(result, PopCodePoint(text));
  return result;
}

void AppendEscapingControls(std::string& out, std::string_view text, std::string_view kept) {
  constexpr char Digits[] = "0123456789ABCDEF";
  const auto escape = [&](std::string_view prefix, auto code) {
    const auto byte = static_cast<unsigned char>(code);
    out.append(prefix).append({Digits[byte >> 4], Digits[byte & 0xF]});
  };
  while (!text.empty()) {
    // Plain text goes over in one piece.
    const auto plain = std::ranges::find_if(text, [](char c) {
      return static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x7F;
    });
    out.append(text.begin(), plain);
    text.remove_prefix(plain - text.begin());
    if (text.empty()) break;

    const std::string_view rest = text;
    const char32_t character = PopCodePoint(text);
    // The bytes just consumed. They tell a U+FFFD that was really in the text, which is copied,
    // from one that stands for bad bytes, which are escaped one by one.
    const std::string_view sequence = rest.substr(0, rest.size() - text.size());
    // The range test comes first because the cast would cut a larger code down to a char that
    // might be in `kept`.
    const bool isKept = character < ' ' && kept.find(static_cast<char>(character)) != kept.npos;
    if (character < ' ' && !isKept) {
      escape("\\x", character);
    } else if (character == 0x7F) {
      escape("\\x", character);
    } else if (character >= 0x80 && character < 0xA0) {
      escape("\\u00", character);
    } else if (character == ReplacementCharacter && sequence != "\uFFFD") {
      for (const char byte : sequence) escape("\\x", byte);
    } else {
      out += sequence;
    }
  }
}

std::string EscapeControls(std::string_view text, std::string_view kept) {
  std::string out;
  out.reserve(text.size());
  AppendEscapingControls(out, text, kept);
  return out;
}

bool IsWhiteSpace(char32_t character) { return u_isUWhiteSpace(character); }

bool IsLetter(char32_t character) { return u_isalpha(character); }
bool IsLower(char32_t character) { return u_islower(character); }
bool IsDigit(char32_t character) { return u_isdigit(character); }

char32_t ToUpperInvariant(char32_t character) {
  if (character >= 0x80) return u_toupper(character);
  return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}

char32_t ToLowerInvariant(char32_t character) { return u_tolower(character); }

bool IsWordCharacter(char32_t character) {
  // The mask has the one bit of the character's category, so a single AND tests them all.
  return U_GET_GC_MASK(character) & (U_GC_L_MASK | U_GC_MN_MASK | U_GC_ND_MASK | U_GC_PC_MASK);
}

namespace {

// The white space below 0x80: tab, line feed, vertical tab, form feed, carriage return and space.
bool IsAsciiWhiteSpace(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

bool IsAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

}  // namespace

// ASCII is answered without the tables. An ASCII byte is always a character of its own, so the end
// is found by walking forwards only from the last one, never through the whole text.
std::string_view Trim(std::string_view text) {
  while (!text.empty()) {
    if (IsAscii(text.front())) {
      if (!IsAsciiWhiteSpace(text.front())) break;
      text.remove_prefix(1);
    } else {
      // Decodes from a copy, so that a character that is not white space stays in the text.
      std::string_view rest = text;
      if (!IsWhiteSpace(PopCodePoint(rest))) break;
      text = rest;
    }
  }
  while (!text.empty()) {
    while (!text.empty() && IsAsciiWhiteSpace(text.back())) text.remove_suffix(1);
    if (text.empty() || IsAscii(text.back())) break;
    // Steps back over the whole run of non-ASCII bytes and decodes it forwards, with `end` just
    // past its last character that is not white. If there is none, the run is dropped and the loop
    // repeats: "a", space, U+00A0 loses U+00A0 first, then the space.
    std::size_t tail = text.size();
    while (tail > 0 && !IsAscii(text[tail - 1])) --tail;
    std::string_view rest = text.substr(tail);
    std::size_t end = tail;
    while (!rest.empty()) {
      const bool isWhite = IsWhiteSpace(PopCodePoint(rest));
      if (!isWhite) end = text.size() - rest.size();
    }
    if (end > tail) return text.substr(0, end);
    text = text.substr(0, tail);
  }
  return text.empty() ? std::string_view() : text;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    const char32_t left = ToUpperInvariant(PopCodePoint(a));
    const char32_t right = ToUpperInvariant(PopCodePoint(b));
    if (left != right) return left < right ? -1 : 1;
  }
  // At most one text has characters left, and the longer one sorts later: "ab" against "abc" gives
  // 0 - 1 = -1.
  return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
}

std::size_t IgnoreCaseHash::operator()(std::string_view text) const {
  // The keyed hash of the text's upper-case code points in UTF-8. Most keys are short and ASCII,
  // whose upper case needs no tables and fits on the stack.
  char buffer[128];
  if (text.size() <= sizeof(buffer)) {
    std::size_t size = 0;
    for (; size < text.size() && static_cast<unsigned char>(text[size]) < 0x80; ++size) {
      const char c = text[size];
      buffer[size] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    // Both paths must hash the same bytes for equal keys. Dotless i (U+0131) takes the slow path
    // but folds to "I", just as "i" does here.
    if (size == text.size()) return KeyedHash({buffer, size});
  }
  std::string folded;
  folded.reserve(text.size());
  while (!text.empty()) AppendUtf8(folded, ToUpperInvariant(PopCodePoint(text)));
  return KeyedHash(folded);
}

}  // namespace Base
