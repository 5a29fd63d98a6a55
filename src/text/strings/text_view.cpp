/*
 * Reads borrowed text as UTF-16 units, whether it is stored as UTF-16, as one byte per unit or as
 * UTF-8. The first two forms are reached directly at any index, while UTF-8 is walked from its
 * start through the iterator, which decodes one code point at a time and holds back a second
 * surrogate. CopyTo and NarrowTo do not check their ranges.
 */
#include "text/strings/text_view.h"

#include <algorithm>
#include <functional>

#include "platform/base/shared_string.h"
#include "text/strings/unicode.h"

namespace Vell::Text {
namespace {

// Gives `take` the code points of up to `count` units, until it returns false.
template <class Take>
void ForEachCodePoint(TextView::Iterator unit, std::size_t count, Take take) {
  while (count > 0 && unit != std::default_sentinel) {
    char16_t pair[2] = {*unit};
    // A high surrogate in the last counted unit is decoded alone and reads as U+FFFD, so a range
    // that splits a pair does not take in the unit after it.
    const bool hasSecond = ++unit != std::default_sentinel && count > 1;
    if (hasSecond) pair[1] = *unit;
    char32_t ucs = 0;
    std::size_t used = 0;
    Unicode::Utf16ToUcs(ucs, {pair, hasSecond ? 2u : 1u}, used);
    if (used == 2) ++unit;
    count -= used;
    if (!take(ucs)) return;
  }
}

template <class... Strings>
std::optional<TextView> TextIfOneOf(const std::any& object) {
  // any_cast gives null unless the held type matches exactly, so at most one type sets this. For a
  // held std::string the view points into the object itself.
  std::optional<TextView> text;
  const auto take = [&](const auto* held) {
    if (held) text = *held;
  };
  (take(std::any_cast<Strings>(&object)), ...);
  return text;
}

}  // namespace

std::optional<TextView> TextView::FromAny(const std::any& object) {
  return TextIfOneOf<std::string, std::string_view, const char*, std::u16string,
                     std::u16string_view, const char16_t*, Base::SharedString>(object);
}

void TextView::CopyTo(std::span<char16_t> units, std::size_t start) const {
  if (_form == Form::Utf16) {
    // A move, because the source and `units` may overlap, as when both lie in one shared buffer.
    std::char_traits<char16_t>::move(units.data(), Units().data() + start, units.size());
  } else if (_form == Form::Latin1) {
    const char* bytes = Bytes().data() + start;
    for (; units.size() >= Ascii::BlockSize; units = units.subspan(Ascii::BlockSize)) {
      Ascii::WidenBlock(bytes, units.data());
      bytes += Ascii::BlockSize;
    }
    // Without the cast a signed char would extend its sign: 0xE9 has to become 0x00E9, not 0xFFE9.
    for (char16_t& unit : units) unit = static_cast<std::uint8_t>(*bytes++);
  } else {
    std::ranges::copy_n(std::ranges::next(begin(), start), units.size(), units.begin());
  }
}

void TextView::NarrowTo(std::span<char> bytes, std::size_t start) const {
  if (_form == Form::Utf16) {
    const char16_t* units = Units().data() + start;
    for (; bytes.size() >= Ascii::BlockSize; bytes = bytes.subspan(Ascii::BlockSize)) {
      Ascii::NarrowBlock(units, bytes.data());
      units += Ascii::BlockSize;
    }
    for (char& byte : bytes) byte = static_cast<char>(*units++);
  } else {
    std::ranges::copy_n(std::ranges::next(begin(), start), bytes.size(), bytes.begin());
  }
}

std::size_t TextView::EncodeTo(std::span<char> utf8, std::size_t start, std::size_t count) const {
  std::size_t written = 0;
  if (_form == Form::Utf16) {
    Unicode::Utf16ToUtf8(Units().substr(start, count), utf8, written);
  } else {
    ForEachCodePoint(std::ranges::next(begin(), start), count, [&](char32_t ucs) {
      // Stops at the first sequence that does not fit, or a shorter one after it could still be
      // written and leave a gap in the text.
      return Unicode::UcsToUtf8(utf8, written, ucs) != ConversionError::Overflow;
    });
  }
  return written;
}

std::size_t TextView::Utf8Length() const {
  if (_form == Form::Utf16) return Unicode::Utf16ToUtf8Length(Units());
  // The byte count will not do: a Latin-1 0xE9 takes two bytes in UTF-8, and a malformed byte
  // takes three as U+FFFD.
  std::size_t length = 0;
  ForEachCodePoint(begin(), Length(), [&](char32_t ucs) {
    char sequence[4];
    std::size_t size = 0;
    Unicode::UcsToUtf8(sequence, size, ucs);
    length += size;
    return true;
  });
  return length;
}

bool TextView::LiesIn(std::span<const char16_t> memory) const {
  // The built-in < has no specified result for pointers into unrelated memory, but std::less
  // orders them all.
  const std::less<const void*> isBefore;
  return !isBefore(_data, memory.data()) && isBefore(_data, memory.data() + memory.size());
}

std::u16string TextView::ToString() const {
  std::u16string text(Length(), u'\0');
  CopyTo(text);
  return text;
}

bool operator==(TextView a, TextView b) { return std::ranges::equal(a, b); }

std::size_t TextView::CountUtf8Units() const { return std::ranges::distance(*this); }

void TextView::Iterator::DecodeUtf8() {
  char32_t ucs = 0;
  Unicode::Utf8ToUcs(ucs, _text.Bytes(), _next);
  char16_t units[2] = {};
  std::size_t count = 0;
  Unicode::UcsToUtf16(units, count, ucs);
  _unit = units[0];
  // Zero means that no second unit is pending, which works because a low surrogate is never zero.
  // U+1F600 gives 0xD83D now and 0xDE00 on the next increment.
  _lowSurrogate = units[1];
}

}  // namespace Vell::Text
