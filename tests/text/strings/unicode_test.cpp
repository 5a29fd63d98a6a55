#include "text/strings/unicode.h"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <string>
#include <tuple>

#include "text/random_input.h"
#include "text/strings/small_string.h"

namespace Vell::Text {
namespace {

using namespace std::literals;
using enum ConversionError;
using Testing::ViewOf;

std::u16string Decode(std::string_view utf8, std::size_t capacity) {
  std::vector<char16_t> units(capacity);
  std::size_t length = 0;
  Unicode::Utf8ToUtf16(utf8, units, length);
  return {units.data(), length};
}

std::string Encode(std::u16string_view utf16, std::size_t capacity) {
  std::vector<char> bytes(capacity);
  std::size_t length = 0;
  Unicode::Utf16ToUtf8(utf16, bytes, length);
  return {bytes.data(), length};
}

TEST(Unicode, ABadSequenceCostsOneByte) {
  const std::pair<std::string_view, ConversionError> cases[] = {
      {"\xC0\x80", Encoding},     {"\xE0\x9F\xBF", Encoding},
      {"\xED\xA0\x80", Encoding}, {"\xF4\x90\x80\x80", Encoding},
      {"\x80", Encoding},         {"\xF8\x88\x80\x80", Encoding},
      {"\xC3z", Encoding},        {"\xE2\x82", Overflow}};
  for (const auto& [bytes, error] : cases) {
    char32_t ucs = 0;
    std::size_t offset = 0;
    EXPECT_EQ(Unicode::Utf8ToUcs(ucs, bytes, offset), error) << bytes;
    EXPECT_EQ(ucs, U'\uFFFD');
    EXPECT_EQ(offset, 1);
  }
  EXPECT_EQ(Decode("A\xFFZ", 8), u"A\uFFFDZ");
  EXPECT_EQ(Decode("A\0Z"sv, 8), u"A");
  EXPECT_EQ(Encode(u"\xDC00-\0-\xD800"sv, 8), "-\0-\uFFFD"sv);
}

TEST(Unicode, SplitsASurrogatePairButNeverASequence) {
  char bytes[2] = {};
  std::size_t offset = 0;
  EXPECT_EQ(Unicode::UcsToUtf8(bytes, offset, U'€'), Overflow);
  EXPECT_EQ(Unicode::UcsToUtf8(bytes, offset, 0xD800), CodePoint);
  EXPECT_EQ(Unicode::Utf16ToUtf8(u"€", bytes, offset), Overflow);
  EXPECT_EQ(offset + bytes[0], 0);

  char16_t units[1] = {};
  EXPECT_EQ(Unicode::Utf8ToUtf16("😀", units, offset), Overflow);
  EXPECT_EQ(std::u16string_view(units, offset), u"\xD83D");
}

TEST(Unicode, MeasuresByLeadBytes) {
  EXPECT_EQ(Unicode::UTtf8Length("aé\0\0z"sv), 3);
  EXPECT_EQ(Unicode::UTtf8Length("a\x80z"), 1);
  EXPECT_EQ(Unicode::UTtf8Length("a\xF0"), 5);
}

TEST(Unicode, FindsTheUnitAtAnIndex) {
  const auto at = [](std::string_view utf8, int index) {
    int offset = 0;
    int length = 0;
    const char16_t unit = Unicode::UTtf8GetAtIndex(utf8, index, offset, length);
    return std::tuple<int, int, int>(unit, offset, length);
  };
  EXPECT_EQ(at("😀b", 0), std::tuple(0xD83D, 0, 4));
  EXPECT_EQ(at("😀b", 2), std::tuple('b', 4, 1));
  EXPECT_EQ(at("😀b", 3), std::tuple(0, -1, 0));
  EXPECT_EQ(at("b😀", 2), std::tuple(0xDE00, 1, 4));
  EXPECT_EQ(at("b\0c"sv, 1), std::tuple(0, 1, 0));
  EXPECT_EQ(at("b\0c"sv, 2), std::tuple(0, -1, 0));
}

TEST(Unicode, AgreesWithIcuOnValidText) {
  Testing::RandomInput random;
  for (int round = 0; round < 2000; ++round) {
    icu::UnicodeString text;
    for (int runs = random.Below(12); runs > 0; --runs) {
      const int limit = random.OneOf({0x7F, 0x7F, 0x7FF, 0xFFFF, 0x10FFFF});
      for (int count = random.Below(12); count > 0; --count) {
        const UChar32 ucs = random.OneOf({1 + random.Below(limit), limit, limit + 1});
        if (Unicode::IsValidCodePoint(ucs)) text.append(ucs);
      }
    }
    const std::u16string_view utf16(text.getBuffer(), text.length());
    std::string utf8;
    text.toUTF8String(utf8);

    ASSERT_EQ(Decode(utf8, utf16.size()), utf16);
    ASSERT_EQ(Encode(utf16, utf8.size()), utf8);
    ASSERT_EQ(Unicode::UTtf8ToUtf16Length(utf8), utf16.size());
    ASSERT_EQ(Unicode::Utf16ToUtf8Length(utf16), utf8.size());
  }
}

// TextView converts one character at a time, so it is the model for the bulk conversions.
TEST(Unicode, StaysInItsBuffersOnBrokenText) {
  Testing::RandomInput random;
  for (int round = 0; round < 5000; ++round) {
    const std::size_t capacity = random.Below(80);
    const std::vector<char> bytes = random.BrokenUtf8(12);
    const std::u16string units = SmallStringCommon::ToString(ViewOf(bytes), true);
    ASSERT_EQ(Decode(ViewOf(bytes), capacity), units.substr(0, capacity));
    ASSERT_EQ(Unicode::UTtf8ToUtf16Length(ViewOf(bytes)), units.size());
    int offset = 0;
    int length = 0;
    Unicode::UTtf8GetAtIndex(ViewOf(bytes), random.Index(), offset, length);
    ASSERT_LE(offset + length, std::ssize(bytes));

    const std::vector<char16_t> broken = random.BrokenUtf16(12);
    const std::string whole = Encode(ViewOf(broken), 3 * broken.size());
    std::size_t fitting = std::min(capacity, whole.size());
    while (!Unicode::NotTrailer(whole[fitting])) --fitting;
    ASSERT_EQ(Encode(ViewOf(broken), capacity), whole.substr(0, fitting));
  }
}

}  // namespace
}  // namespace Vell::Text
