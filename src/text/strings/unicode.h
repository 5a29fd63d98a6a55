#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/base/enum_names.h"

namespace Vell::Text {

enum class ConversionError {
  None,
  Overflow,   // The output is full, or the input ends inside a sequence.
  Encoding,   // The input sequence is malformed.
  CodePoint,  // The value is not a Unicode scalar value.
};
TIDEWELL_ENUM(ConversionError, None, Overflow, Encoding, CodePoint)

// Converts between UTF-8, UTF-16 and code points in the caller's buffers. Nothing here allocates,
// raises an error or goes outside a buffer, and every call is safe from any thread.
class Unicode {
 public:
  static constexpr bool IsValidCodePoint(char32_t ucs) {
    return ucs <= 0x10FFFF && (ucs < 0xD800 || ucs > 0xDFFF);
  }
  static constexpr bool NotTrailer(std::uint8_t b) { return (b & 0xC0) != 0x80; }

  // These decode the code point at `offset` and move past it. A malformed or cut-off sequence gives
  // U+FFFD and moves on by one. A lone low surrogate is passed on as it is.
  static ConversionError Utf8ToUcs(char32_t& ucs, std::string_view buffer, std::size_t& offset);
  static ConversionError Utf16ToUcs(char32_t& ucs, std::u16string_view buffer, std::size_t& offset);

  // These encode one code point at `offset` and move past it. A UTF-8 sequence is never split, but
  // a high surrogate is written even when the low one has no room.
  static ConversionError UcsToUtf8(std::span<char> buffer, std::size_t& offset, char32_t ucs);
  static ConversionError UcsToUtf16(std::span<char16_t> buffer, std::size_t& offset, char32_t ucs);

  // Converts until the output is full. A lone high surrogate becomes U+FFFD, and a lone low one is
  // left out.
  static ConversionError Utf16ToUtf8(std::u16string_view utf16, std::span<char> utf8,
                                     std::size_t& utf8Length);

  // Converts up to the first zero byte, or until the output is full. Each malformed byte becomes
  // U+FFFD.
  static ConversionError Utf8ToUtf16(std::string_view utf8, std::span<char16_t> utf16,
                                     std::size_t& utf16Length);

  // The bytes that the lead bytes announce, up to a zero byte or one that cannot lead. That is more
  // than there are when the last sequence is cut off.
  static std::size_t UTtf8Length(std::string_view utf8);

  // The units that Utf8ToUtf16 makes of the bytes.
  static std::size_t UTtf8ToUtf16Length(std::string_view utf8);

  // The size of the text in UTF-8, a lone surrogate counting as U+FFFD.
  static std::size_t Utf16ToUtf8Length(std::u16string_view utf16);

  // The UTF-16 unit at `index`, with the place and size of the sequence that it comes from. When
  // there is none the unit is zero, and the offset is -1 unless a zero byte stands at the index.
  static char16_t UTtf8GetAtIndex(std::string_view utf8, int index, int& offset,
                                  int& charUtf8Length);
};

}  // namespace Vell::Text
