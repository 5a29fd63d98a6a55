/*
 * Checks the fixed-size strings in their two kinds, one byte per character and UTF-8. Text of
 * either encoding goes in through a slicing constructor or Concat, and comes out as bytes,
 * strings, numbers, booleans or dates, or as a view into a small ring of temporary strings.
 * Lengths and slices count UTF-16 units, whatever is stored. The typed tests compare one way in or
 * out with another over five sizes, while the later ones pin exact results.
 */
#include "text/strings/small_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cmath>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "support/allocations.h"
#include "text/random_input.h"

namespace Vell::Text {
namespace {

// Takes the whole text and silently cuts what does not fit.
template <class Value = SmallString32>
Value Make(TextView text) {
  return Value(text, 0, ToEnd);
}

template <class Value>
class EverySmallString : public testing::Test {};
using Sizes = testing::Types<SmallString8, SmallString16, SmallString128, SmallString32Utf8,
                             SmallString1024Utf8>;
TYPED_TEST_SUITE(EverySmallString, Sizes);

TYPED_TEST(EverySmallString, HoldsEveryLengthUpToItsSize) {
  static_assert(std::is_trivially_copyable_v<TypeParam>);
  for (std::size_t length = 0; length <= sizeof(TypeParam) + 1; ++length) {
    // The bytes are all there for text, with no room set aside for a length or terminator: a value
    // of 8 bytes keeps 8 letters, and the ninth is cut.
    const std::u16string kept(std::min(length, sizeof(TypeParam)), u'x');
    auto value = Make<TypeParam>(std::u16string(length, u'x'));
    ASSERT_EQ(value.Length(), std::ssize(kept));
    ASSERT_EQ(value.ToString(), kept);
    ASSERT_EQ(value.ToTempString(), kept);
    ASSERT_TRUE(value.Equals(value.Clone()));
    ASSERT_EQ(value.CompareTo(value.Clone()), 0);
    value.Clear();
    ASSERT_TRUE(value == TypeParam::Empty);
  }
}

// ASCII takes shorter ways in than other text, and must come out the same.
TYPED_TEST(EverySmallString, TakesAsciiAsItTakesTheSameUnits) {
  for (std::size_t length = 0; length <= sizeof(TypeParam) + 9; ++length) {
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('!' + i % 90);
    const std::u16string units(bytes.begin(), bytes.end());
    for (const int start : {0, 1, 7}) {
      // A start at or beyond the end throws, except with an empty text; max(length, 1) lets start
      // 0 through for that one.
      if (std::cmp_greater_equal(start, std::max<std::size_t>(length, 1))) continue;
      for (const int count : {ToEnd, 9}) {
        TypeParam fromBytes(bytes, start, count);
        TypeParam fromUnits(units, start, count);
        ASSERT_TRUE(std::ranges::equal(fromBytes.GetBytes(), fromUnits.GetBytes()))
            << length << " " << start << " " << count;
        ASSERT_EQ(fromBytes.Bytes(),
                  bytes.substr(start, std::min<std::size_t>(count, sizeof(TypeParam))));
        ASSERT_EQ(std::hash<TypeParam>()(fromBytes), std::hash<TypeParam>()(fromUnits));
      }
    }
    // The é follows an ASCII run of each length, so the first longer sequence falls on each offset
    // in turn, including the last bytes of the value.
    const std::string mixed = bytes + "é";
    TypeParam fromUtf8(mixed, 0, ToEnd);
    TypeParam fromView(TextView(mixed), 0, ToEnd);
    ASSERT_TRUE(std::ranges::equal(fromUtf8.GetBytes(), fromView.GetBytes())) << length;
  }
}

TYPED_TEST(EverySmallString, StaysConsistentWithAnyBytes) {
  Testing::RandomInput random;
  for (int round = 0; round < 500; ++round) {
    const std::vector<char> bytes = random.BrokenUtf8(8);
    TypeParam value;
    try {
      value = TypeParam(Testing::ViewOf(bytes), random.Index(), random.Index());
    } catch (const std::invalid_argument&) {
      // A start outside the text throws, and the value is then filled by hand. About two bytes in
      // three are zero, so zeros also turn up between other bytes.
      for (char& byte : value.GetBytes()) byte = random.Below(3) ? 0 : random.Below(256);
    }
    const std::u16string_view text = value.ToTempString();
    ASSERT_EQ(value.Length(), std::ssize(text));
    ASSERT_TRUE(value == text && value.CompareTo(text) == 0);
    ASSERT_EQ(value.Equals(Testing::ViewOf(bytes)), value.CompareTo(Testing::ViewOf(bytes)) == 0);
  }
}

TEST(SmallString, TakesASliceInUnitsOfEitherEncoding) {
  // Both encodings are sliced by UTF-16 units: é is unit 0, 😀 units 1 and 2, abc units 3 to 5. So
  // (0, 2) takes half the emoji, which becomes U+FFFD, and a start of 6 is past the last unit.
  for (const TextView text : {TextView("é😀abc"), TextView(u"é😀abc")}) {
    EXPECT_EQ(SmallString32Utf8(text, 1, 3).ToUtf8(), "😀a");
    EXPECT_EQ(SmallString32Utf8(text, 0, 2).ToUtf8(), "é\uFFFD");
    EXPECT_EQ(SmallString8(text, 3, 99).Bytes(), "abc");
    EXPECT_EQ(SmallString8(text, 3, -1).Length(), 0);
    EXPECT_THROW(SmallString8(text, 6, 1), std::invalid_argument);
    EXPECT_THROW(SmallString8(text, -1, 1), std::invalid_argument);
  }
  EXPECT_EQ(SmallString8("", 5, 1).Length(), 0);
}

TEST(SmallString, OnlySmallString64ConvertsFromAString) {
  static_assert(!std::is_convertible_v<const char*, SmallString32>);
  const SmallString64 name = "OnLoad";
  EXPECT_EQ(Base::Format("<{0}> {1}", name, Make<SmallString32Utf8>("加载")), "<OnLoad> 加载");
  EXPECT_EQ(SmallString64(std::string(64, 'x')).Length(), 64);
  // This conversion throws where the slicing constructor would cut.
  EXPECT_THROW(SmallString64(std::string(65, 'x')), std::overflow_error);
  EXPECT_EQ(SmallString64(static_cast<const char*>(nullptr)).Length(), 0);
}

TEST(SmallString, OneByteKindKeepsLowBytes) {
  // Only the low byte of a unit is stored: é, U+00E9, gives E9 and €, U+20AC, gives AC.
  // ToTempString and iteration read a byte as the character of that code, so AC becomes ¬, whereas
  // ToString decodes UTF-8 and finds a broken sequence.
  const auto value = Make("é€");
  EXPECT_EQ(value.Bytes(), "\xE9\xAC");
  EXPECT_EQ(value.ToTempString(), u"é¬");
  EXPECT_TRUE(std::ranges::equal(value, std::u16string_view(u"é¬")));
  EXPECT_EQ(Make("é").ToString(), u"\uFFFD");
}

TEST(SmallString, Utf8KindNeverSplitsASequence) {
  // é needs two bytes and only one of the 32 is left, so the text ends there; b would fit but must
  // not move up.
  EXPECT_EQ(Make<SmallString32Utf8>(std::string(31, 'a') + "éb").LengthBytes(), 31);
  EXPECT_EQ(Make<SmallString32Utf8>(std::u16string(31, 'a') + u"éb").LengthBytes(), 31);
  const auto value = Make<SmallString64Utf8>(u"aé😀");
  EXPECT_EQ(value.LengthBytes(), 7);
  EXPECT_EQ(value.Length(), 4);
}

TEST(SmallString, ConcatWritesAllOrNothing) {
  SmallString8 value;
  // Nine bytes do not fit in eight, be they 4 + 5 letters or three characters of 3 bytes, and the
  // failed calls must leave the value empty.
  EXPECT_THROW(SmallStringCommon::Concat(value.GetBytes(), "abcd", u"efghi", false),
               std::overflow_error);
  EXPECT_THROW(SmallStringCommon::Concat(value.GetBytes(), "中文", u"字", true),
               std::overflow_error);
  EXPECT_EQ(value.Length(), 0);
  // With an empty first part the second is cut to whole characters instead of throwing: 6 of its 9
  // bytes are kept.
  SmallStringCommon::Concat(value.GetBytes(), "", u"中文字", true);
  EXPECT_EQ(value.Bytes(), "中文");
  SmallStringCommon::Concat(value.GetBytes(), "é😀", u"ab", true);
  EXPECT_EQ(value.Bytes(), "é😀ab");
}

TEST(SmallString, ReadsNumbersLoosely) {
  const struct {
    const char* Text;
    std::int64_t Integer;
    double Real;
  } cases[] = {{"", 0, 0},          {"42", 42, 42},
               {"  -7", -7, -7},    {"1 2 3", 123, 123},
               {"12abc3", 123, 12}, {"3-4", -34, -34},
               {"- 5", 0, 0},       {"1,5", 1, 1.5},
               {"1.2.3", 1, 1.2},   {"-1-2", -1, -1},
               {"1.5-", 1, 1.5},    {"18446744073709551617", 1, 18446744073709551617.0}};
  for (const auto& [text, integer, real] : cases) {
    EXPECT_EQ(Make(text).ToInt64(), integer) << text;
    EXPECT_EQ(Make(text).ToDecimal(), Base::Decimal(integer)) << text;
    EXPECT_DOUBLE_EQ(Make(text).ToDouble(), real) << text;
  }
  // EXPECT_DOUBLE_EQ takes -0 and 0 as equal, so the sign needs a check of its own.
  EXPECT_TRUE(std::signbit(Make("-").ToDouble()));
  EXPECT_EQ(Make("300").ToByte(), 44);
  EXPECT_THROW(Make("1").ToType(typeid(int)), Base::NotImplementedError);
}

TEST(SmallString, ReadsBooleans) {
  // Besides "1", a beginning of "true" is enough, in either case and after a space. Spaces may
  // follow the full word but not a part of it: "true  " passes and "tr " does not.
  for (const char* text : {"1", "true", "TRUE", "t", " tR", "true  "}) {
    EXPECT_TRUE(Make(text).ToBoolean()) << text;
  }
  for (const char* text : {"0", "2", "01", "yes", "false", "", " ", "tr ", "truer"}) {
    EXPECT_FALSE(Make(text).ToBoolean()) << text;
  }
}

TEST(SmallString, ReadsDatesInTheGivenCulture) {
  const auto date =
      Make<SmallString32Utf8>("2024年5月1日").ToDateTime(Base::Culture::Named("zh-CN"));
  EXPECT_EQ(date.ToString(Base::Culture::Invariant()), "05/01/2024 00:00:00");
  EXPECT_THROW(Make("soon").ToDateTime(), Base::FormatError);
}

TEST(SmallString, HashesAreFixed) {
  EXPECT_EQ(SmallString8().GetHashCode(), 0);
  // Equals the bytes read as a little-endian number: 0x636261 is 6513249.
  EXPECT_EQ(Make<SmallString8>("abc").GetHashCode(), 6513249);
  EXPECT_EQ(SmallString16().GetHashCode(), -758974999);
  EXPECT_EQ(Make("The quick brown fox jumps over").GetHashCode(), -1839082109);
  const std::unordered_set<SmallString64> names = {"a", "b", "a"};
  EXPECT_EQ(names.size(), 2);
}

// The containers' hash is not GetHashCode, and must tell apart names that differ in any one place.
TEST(SmallString, ContainerHashSeparatesSimilarNames) {
  std::unordered_set<std::size_t> hashes;
  for (int i = 0; i < 10'000; ++i) {
    hashes.insert(std::hash<SmallString32>()(Make(Base::Format("characters/outfit_{0:D6}", i))));
    hashes.insert(std::hash<SmallString32>()(Make(Base::Format("{0:D4}characters/outfit", i))));
  }
  // The 20,000 names all differ, so at most ten hashes may be lost to collisions.
  EXPECT_GE(hashes.size(), 19'990);
}

TEST(SmallString, OrdersOnlyTheFirstCharacterByTheTable) {
  // Different first characters give the difference of their ranks in the table, where a, A, b and
  // B come in this order. After an equal first character the codes count, so "ab" against "aB"
  // gives 98 - 66 = 32. If one text begins the other, the lengths decide: "" against "ab" gives 0
  // - 2 = -2.
  const struct {
    const char* A;
    const char* B;
    int Order;
  } cases[] = {{"a", "B", -18}, {"a", "A", -1}, {"b", "a", 17}, {"ab", "aB", 32}, {"abc", "ab", 1},
               {"", "", 0},     {"", "ab", -2}, {"é", "f", -8}, {"ÿ", "Z", 1},    {"ÿa", "ÿb", -1}};
  for (const auto& [a, b, order] : cases) {
    EXPECT_EQ(Make(a).CompareTo(Make(b)), order) << a << " " << b;
    EXPECT_EQ(Make(b).CompareTo(a), -order) << a << " " << b;
    EXPECT_EQ(Make<SmallString32Utf8>(a).CompareTo(b), order) << a << " " << b;
    EXPECT_EQ(Make(a) < Make(b), order < 0) << a << " " << b;
  }
  // Z has rank 254, while 中 lies outside the table and counts with its own code.
  EXPECT_EQ(Make("Z").CompareTo(u"中"), 254 - u'中');
}

// True only if all three expressions compile.
template <class Value, class Text>
constexpr bool HasOrderingOperator = requires(const Value& value, const Text& text) {
  value < text;
  text <= value;
  value <=> text;
};

TEST(SmallString, Utf8ValueHasAnOrderingOperatorOnlyAmongItsKind) {
  const auto e = Make<SmallString32Utf8>("é");
  const auto d = Make<SmallString32Utf8>("d");
  // Against its own kind é comes before d, but against text it comes after. The operator follows
  // the first order, so the two must not be mixed in one sort.
  EXPECT_LT(e.CompareTo(d), 0);
  EXPECT_GT(e.CompareTo("d"), 0);
  EXPECT_TRUE(e < d);
  EXPECT_FALSE((HasOrderingOperator<SmallString32Utf8, std::string_view>));
  EXPECT_FALSE((HasOrderingOperator<SmallString32Utf8, std::u16string>));
  EXPECT_FALSE((HasOrderingOperator<SmallString32Utf8, TextView>));
  EXPECT_TRUE((HasOrderingOperator<SmallString64, std::string_view>));
}

TEST(SmallString, Utf8ValueEqualsItsTextThroughEveryOverload) {
  for (const std::string text : {"aé", "中文", "😀b😀"}) {
    const auto value = Make<SmallString64Utf8>(text);
    for (const std::any& object : {std::any(text), std::any(Base::ToUtf16(text)), value.Clone()}) {
      EXPECT_TRUE(value.Equals(object)) << text;
      EXPECT_EQ(value.CompareTo(object), 0) << text;
    }
    EXPECT_TRUE(value == text && value == Base::ToUtf16(text) && value != text + "x") << text;
    EXPECT_EQ(value.CompareTo(Base::ToUtf16(text)), 0) << text;
  }
  // The two emoji are neighbouring code points, U+1F600 and U+1F601, hence -1.
  EXPECT_EQ(Make<SmallString64Utf8>("😀").CompareTo("😁"), -1);
}

TEST(SmallString, ComparesWithOnlySomeOtherTypes) {
  EXPECT_EQ(Make("a").CompareTo(std::any()), 1);
  EXPECT_TRUE(Make("a").Equals(Make<SmallString64>("a")));
  EXPECT_THROW(Make("a").CompareTo(Make<SmallString128>("a")), std::invalid_argument);
  EXPECT_THROW(Make("a").Equals(42), std::invalid_argument);
  const auto utf8 = Make<SmallString64Utf8>("a");
  EXPECT_TRUE(utf8.Equals(Make<SmallString8>("a")));
  EXPECT_FALSE(utf8.Equals(Make<SmallString128>("a")));
  EXPECT_FALSE(utf8.Equals(std::any()));
}

TEST(SmallString, IgnoresCaseInTheCurrentCulture) {
  using enum StringComparison;
  EXPECT_TRUE(SmallStringCommon::Equals("TITLE \xC9", "title \xE9", OrdinalIgnoreCase));
  EXPECT_FALSE(SmallStringCommon::Equals("TITLE", "title", CurrentCulture));
  Base::Culture::SetCurrent(Base::Culture::Named("tr-TR"));
  EXPECT_FALSE(SmallStringCommon::Equals("TITLE", "title", CurrentCultureIgnoreCase));
}

TEST(SmallString, TemporaryStringLastsForEightCallsOnItsType) {
  const std::u16string_view first = Make("first").ToTempString();
  // Together with the first call these fill the eight slots of SmallString32; the calls on
  // SmallString16 use slots of their own and displace nothing.
  for (int i = 0; i < 7; ++i) {
    Make("later").ToTempString();
    Make<SmallString16>("other").ToTempString();
  }
  EXPECT_EQ(first, u"first");
  const std::u16string_view ninth = Make("the ninth").ToTempString();
  // The ninth call comes round to the first slot, so from here on the view named first no longer
  // shows its own text.
  EXPECT_EQ(ninth.data(), first.data());
  EXPECT_EQ(ninth, u"the ninth");
}

TEST(SmallString, ThreadsGetTemporaryStringsOfTheirOwn) {
  std::barrier turn(TempStringRing::Slots);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < TempStringRing::Slots; ++i) {
    threads.emplace_back([&, text = std::u16string(i + 1, u'一' + i)] {
      for (int round = 0; round < 100; ++round) {
        const std::u16string_view temporary = Make<SmallString64Utf8>(text).ToTempString();
        // No thread reads until all have made their string, and none starts the next round until
        // all have read. The check between is an EXPECT, since an ASSERT would return early and
        // leave the others waiting at the barrier.
        turn.arrive_and_wait();
        EXPECT_EQ(temporary, text);
        turn.arrive_and_wait();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

TEST(SmallString, DoesNotAllocate) {
  // Whatever the first temporary string of this type sets up is done before the count begins.
  SmallString128Utf8().ToTempString();
  const auto work = [] {
    auto value = Make<SmallString128Utf8>("-12,5 金币 and a tail of some length");
    SmallStringCommon::Concat(value.GetBytes(), "-12,5 金", u"币", true);
    EXPECT_TRUE(value.ToTempString() == value && value.CompareTo("-12") > 0 &&
                value.ToDouble() == -12.5);
  };
  EXPECT_EQ(Testing::CountAllocations(work), 0);
}

}  // namespace
}  // namespace Vell::Text
