/*
 * Converts between UTF-8, UTF-16 and single code points, and measures and indexes UTF-8. The two
 * whole-text conversions alternate between a bulk loop, which runs without bounds checks while
 * both buffers have a margin left, and the single-step functions, which take one character near an
 * end or at malformed input. Both halves advance the same read and write offsets, so either
 * continues where the other stopped. The whole-text functions for UTF-8 input end at the first
 * zero byte, while zeros in UTF-16 are converted like other characters.
 */
#include "text/strings/unicode.h"

#include <algorithm>

#include "platform/base/unicode.h"
#include "text/strings/ascii.h"

namespace Vell::Text {
namespace {

constexpr char32_t FirstSupplementary = 0x10000;

// Clearing only the low ten bits keeps the upper ones in the comparison, so exactly 0xD800 to
// 0xDBFF match.
constexpr bool IsHighSurrogate(char32_t unit) { return (unit & ~0x3FF) == 0xD800; }
constexpr bool IsLowSurrogate(char32_t unit) { return (unit & ~0x3FF) == 0xDC00; }
constexpr char16_t HighSurrogateOf(char32_t ucs) {
  // For U+1F600 the difference is 0xF600, whose upper bits are 0x3D, giving 0xD83D. The low half
  // needs no subtraction, because 0x10000 has no bits among the lowest ten: 0x200 gives 0xDE00.
  return 0xD800 | (ucs - FirstSupplementary) >> 10;
}
constexpr char16_t LowSurrogateOf(char32_t ucs) { return 0xDC00 | (ucs & 0x3FF); }
constexpr char32_t JoinSurrogates(char32_t high, char32_t low) {
  return ((high & 0x3FF) << 10 | (low & 0x3FF)) + FirstSupplementary;
}

// Zero for a byte that cannot lead a sequence.
constexpr std::size_t AnnouncedLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // Continuation bytes, 0x80 to 0xBF. Leads such as 0xC0, which can only begin an overlong form,
  // still pass here and are refused by ReadSequence.
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF8 ? 4 : 0;
}

constexpr std::size_t EncodedLength(char32_t ucs) {
  if (ucs < 0x80) return 1;
  if (ucs < 0x800) return 2;
  return ucs < FirstSupplementary ? 3 : 4;
}

// Reads a sequence whose lead byte announces `Length`. False when it is malformed.
template <std::size_t Length>
bool ReadSequence(const char* bytes, char32_t& ucs) {
  char32_t value = bytes[0] & (0x7F >> Length);
  unsigned strayBits = 0;
#pragma GCC unroll 3
  for (std::size_t i = 1; i < Length; ++i) {
    // The XOR removes the continuation mark, so a proper byte leaves at most 0x3F and any other
    // leaves a higher bit, which one test after the loop catches. E2 82 AC yields 2, 0x02 and
    // 0x2C, which join to U+20AC; 0x41 in second place would leave 0xC1.
    const unsigned payload = static_cast<std::uint8_t>(bytes[i]) ^ 0x80;
    strayBits |= payload;
    value = value << 6 | payload;
  }
  // The length comparison refuses overlong forms: C0 80 decodes to 0, which needs one byte, not
  // two.
  if (strayBits > 0x3F || EncodedLength(value) != Length) return false;
  if (!Unicode::IsValidCodePoint(value)) return false;
  // Set only on success, so that a replacement character put there by the caller survives a
  // failure.
  ucs = value;
  return true;
}

template <std::size_t Length>
char* WriteSequence(char* bytes, char32_t ucs) {
  // The low byte of the shifted constant is the lead mark: 0xC0, 0xE0 or 0xF0 for two, three or
  // four bytes. The code point must fit the length, or its upper bits would spill into that mark.
  bytes[0] = static_cast<char>(0xFF00 >> Length | ucs >> 6 * (Length - 1));
#pragma GCC unroll 3
  for (std::size_t i = 1; i < Length; ++i) {
    bytes[i] = static_cast<char>(0x80 | (ucs >> 6 * (Length - 1 - i) & 0x3F));
  }
  return bytes + Length;
}

// The two functions below convert the well-formed bulk of a text. They stay so far from the ends of
// both buffers that no step needs a check of its own, and stop at anything unusual, which the
// careful functions then take.
constexpr std::ptrdiff_t Margin = Ascii::BlockSize;

void DecodeBulk(std::string_view utf8, std::size_t& read, std::span<char16_t> utf16,
                std::size_t& written) {
  // No byte makes more than one unit.
  const std::ptrdiff_t safe = std::min(utf8.size() - read, utf16.size() - written);
  if (safe < Margin) return;
  const char* in = utf8.data() + read;
  // Up to this position a whole block can still be read and written. The early return above keeps
  // it from falling before `in`.
  const char* const last = in + safe - Margin;
  char16_t* out = utf16.data() + written;
  for (char32_t ucs = 0; in <= last;) {
    const std::uint8_t lead = *in;
    if (lead < 0x80) {
      if (Ascii::IsBlockWithoutZero(in)) {
        Ascii::WidenBlock(in, out);
        in += Ascii::BlockSize;
        out += Ascii::BlockSize;
        continue;
      }
      if (lead == 0) break;
      // The block holds a byte that ends this loop.
      do *out++ = *in++;
      while (static_cast<std::int8_t>(*in) > 0);
    } else if ((lead & 0xF0) == 0xE0) {
      // Breaking leaves `in` on the lead byte with nothing written, so that Utf8ToUcs meets the
      // same sequence again and reports on it.
      if (!ReadSequence<3>(in, ucs)) break;
      *out++ = ucs;
      in += 3;
    } else if ((lead & 0xE0) == 0xC0) {
      if (!ReadSequence<2>(in, ucs)) break;
      *out++ = ucs;
      in += 2;
    } else {
      // Also ends the loop for continuation bytes and for 0xF8 and above. Four bytes make two
      // units, so the output margin shrinks no faster than the input's.
      if ((lead & 0xF8) != 0xF0 || !ReadSequence<4>(in, ucs)) break;
      *out++ = HighSurrogateOf(ucs);
      *out++ = LowSurrogateOf(ucs);
      in += 4;
    }
  }
  read = in - utf8.data();
  written = out - utf16.data();
}

void EncodeBulk(std::u16string_view utf16, std::size_t& read, std::span<char> utf8,
                std::size_t& written) {
  // No unit makes more than three bytes.
  const std::ptrdiff_t safe = std::min(utf16.size() - read, (utf8.size() - written) / 3);
  if (safe < Margin) return;
  const char16_t* in = utf16.data() + read;
  const char16_t* const last = in + safe - Margin;
  char* out = utf8.data() + written;
  while (in <= last) {
    const char32_t unit = *in;
    if (unit < 0x80) {
      if (Ascii::IsBlock(in)) {
        Ascii::NarrowBlock(in, out);
        in += Ascii::BlockSize;
        out += Ascii::BlockSize;
        continue;
      }
      // The block holds a unit that ends this loop.
      do *out++ = static_cast<char>(*in++);
      while (*in < 0x80);
    } else if (unit < 0x800) {
      out = WriteSequence<2>(out, *in++);
    } else if (Unicode::IsValidCodePoint(unit)) {
      out = WriteSequence<3>(out, *in++);
    } else {
      // The margin makes in[1] readable. A surrogate without its partner is left for Utf16ToUcs.
      if (!IsHighSurrogate(unit) || !IsLowSurrogate(in[1])) break;
      out = WriteSequence<4>(out, JoinSurrogates(unit, in[1]));
      in += 2;
    }
  }
  read = in - utf16.data();
  written = out - utf8.data();
}

}  // namespace

ConversionError Unicode::Utf8ToUcs(char32_t& ucs, std::string_view buffer, std::size_t& offset) {
  ucs = Base::ReplacementCharacter;
  if (offset >= buffer.size()) return ConversionError::Overflow;
  // The offset passes the first byte before anything can fail, so a loop over malformed text still
  // moves on. E2 82 41 reads as U+FFFD, U+FFFD and 'A', one byte at a time.
  const std::string_view rest = buffer.substr(offset++);
  const std::size_t length = AnnouncedLength(rest[0]);
  if (length > rest.size()) return ConversionError::Overflow;

  if (length == 1) ucs = rest[0];
  const bool isWellFormed = length == 1 || (length == 2 && ReadSequence<2>(rest.data(), ucs)) ||
                            (length == 3 && ReadSequence<3>(rest.data(), ucs)) ||
                            (length == 4 && ReadSequence<4>(rest.data(), ucs));
  if (!isWellFormed) return ConversionError::Encoding;
  offset += length - 1;
  return ConversionError::None;
}

ConversionError Unicode::Utf16ToUcs(char32_t& ucs, std::u16string_view buffer,
                                    std::size_t& offset) {
  ucs = Base::ReplacementCharacter;
  if (offset >= buffer.size()) return ConversionError::Overflow;
  const char16_t first = buffer[offset++];
  // A lone low surrogate also leaves here, as its own value and without an error; UcsToUtf8 is
  // what refuses it.
  if (!IsHighSurrogate(first)) {
    ucs = first;
    return ConversionError::None;
  }
  if (offset == buffer.size()) return ConversionError::Overflow;
  // Only the high surrogate has been consumed, so the unit after it is read afresh as a character
  // of its own.
  if (!IsLowSurrogate(buffer[offset])) return ConversionError::Encoding;
  ucs = JoinSurrogates(first, buffer[offset++]);
  return ConversionError::None;
}

ConversionError Unicode::UcsToUtf8(std::span<char> buffer, std::size_t& offset, char32_t ucs) {
  if (!IsValidCodePoint(ucs)) return ConversionError::CodePoint;
  const std::size_t length = EncodedLength(ucs);
  // The first test keeps the subtraction from wrapping. On failure neither the buffer nor the
  // offset changes.
  if (offset > buffer.size() || length > buffer.size() - offset) return ConversionError::Overflow;

  char* const bytes = buffer.data() + offset;
  if (length == 1) *bytes = static_cast<char>(ucs);
  if (length == 2) WriteSequence<2>(bytes, ucs);
  if (length == 3) WriteSequence<3>(bytes, ucs);
  if (length == 4) WriteSequence<4>(bytes, ucs);
  offset += length;
  return ConversionError::None;
}

ConversionError Unicode::UcsToUtf16(std::span<char16_t> buffer, std::size_t& offset, char32_t ucs) {
  if (!IsValidCodePoint(ucs)) return ConversionError::CodePoint;
  if (offset >= buffer.size()) return ConversionError::Overflow;
  if (ucs < FirstSupplementary) {
    buffer[offset++] = ucs;
    return ConversionError::None;
  }
  buffer[offset++] = HighSurrogateOf(ucs);
  if (offset == buffer.size()) return ConversionError::Overflow;
  buffer[offset++] = LowSurrogateOf(ucs);
  return ConversionError::None;
}

ConversionError Unicode::Utf16ToUtf8(std::u16string_view utf16, std::span<char> utf8,
                                     std::size_t& utf8Length) {
  utf8Length = 0;
  for (std::size_t read = 0;;) {
    // Each round works out the room anew. For 300 ASCII units and 300 bytes the bulk loop first
    // counts on only 100 units, at three bytes each, and later rounds use the space that this left
    // over.
    EncodeBulk(utf16, read, utf8, utf8Length);
    if (read == utf16.size()) return ConversionError::None;
    char32_t ucs = 0;
    Utf16ToUcs(ucs, utf16, read);
    // Other errors do not stop the loop: a lone low surrogate writes nothing and is passed over,
    // while a lone high one arrives as U+FFFD.
    if (UcsToUtf8(utf8, utf8Length, ucs) == ConversionError::Overflow) {
      return ConversionError::Overflow;
    }
  }
}

ConversionError Unicode::Utf8ToUtf16(std::string_view utf8, std::span<char16_t> utf16,
                                     std::size_t& utf16Length) {
  utf16Length = 0;
  for (std::size_t read = 0;;) {
    DecodeBulk(utf8, read, utf16, utf16Length);
    // The size has to be tested first, since at the end there is no byte to read.
    if (read == utf8.size() || utf8[read] == '\0') return ConversionError::None;
    char32_t ucs = 0;
    Utf8ToUcs(ucs, utf8, read);
    if (UcsToUtf16(utf16, utf16Length, ucs) == ConversionError::Overflow) {
      return ConversionError::Overflow;
    }
  }
}

std::size_t Unicode::UTtf8Length(std::string_view utf8) {
  std::size_t sum = 0;
  // Steps from lead to lead by the announced lengths, without looking at the bytes between, and
  // ends at a byte that cannot lead.
  while (sum < utf8.size() && utf8[sum] != '\0' && AnnouncedLength(utf8[sum]) != 0) {
    sum += AnnouncedLength(utf8[sum]);
  }
  return sum;
}

std::size_t Unicode::UTtf8ToUtf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t read = 0; read < utf8.size() && utf8[read] != '\0';) {
    char32_t ucs = 0;
    Utf8ToUcs(ucs, utf8, read);
    // A malformed byte counts as one unit, just as Utf8ToUtf16 writes it, so the sum fits that
    // function's output.
    units += ucs < FirstSupplementary ? 1 : 2;
  }
  return units;
}

std::size_t Unicode::Utf16ToUtf8Length(std::u16string_view utf16) {
  std::size_t bytes = 0;
  for (std::size_t read = 0; read < utf16.size();) {
    char32_t ucs = 0;
    Utf16ToUcs(ucs, utf16, read);
    bytes += EncodedLength(ucs);
  }
  return bytes;
}

char16_t Unicode::UTtf8GetAtIndex(std::string_view utf8, int index, int& offset,
                                  int& charUtf8Length) {
  offset = -1;
  charUtf8Length = 0;
  for (std::size_t position = 0; index >= 0 && position < utf8.size();) {
    if (utf8[position] == '\0') {
      // An index equal to the text's length finds the terminating zero: its offset is given, with
      // a character length of 0.
      if (index == 0) offset = static_cast<int>(position);
      break;
    }
    const std::string_view sequence = utf8.substr(position, AnnouncedLength(utf8[position]));
    if (sequence.empty()) break;

    char16_t units[4];  // One for each byte of a malformed sequence.
    std::size_t count = 0;
    Utf8ToUtf16(sequence, units, count);
    // Both halves of a surrogate pair report the same sequence. In 'a', U+1F600, 'b', index 2
    // becomes 1 after the 'a' and gives 0xDE00 with offset 1 and length 4, while index 3 becomes 0
    // and finds 'b' at offset 5.
    if (static_cast<std::size_t>(index) < count) {
      offset = static_cast<int>(position);
      charUtf8Length = static_cast<int>(sequence.size());
      return units[index];
    }
    index -= static_cast<int>(count);
    position += sequence.size();
  }
  return u'\0';
}

}  // namespace Vell::Text
