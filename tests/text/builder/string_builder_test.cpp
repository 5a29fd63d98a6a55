/*
 * Checks how StringBuilder grows, edits, searches, compares and converts its text. Most edits are
 * rows of a table: Check builds a builder from the first text, applies the change and compares the
 * result with the last text. Later tests cover a builder passed to itself, refused indexes,
 * allocation, and finally random edits that must keep the length within the capacity.
 */
#include "text/builder/string_builder.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/allocations.h"
#include "text/random_input.h"
#include "text/strings/unicode.h"

namespace Vell::Text {
namespace {

using namespace std::literals;
using B = StringBuilder;

// One row of a table: a starting text, the calls to make on it and the text that they must leave.
struct Edit {
  const char* Before;
  std::function<void(B&)> Change;
  const char* After;
};

// Each builder starts full, so that whatever adds to it also moves its storage.
void Check(std::initializer_list<Edit> edits) {
  // The row's distance from the first is its number in the message, counted from 0.
  for (const Edit& edit : edits) {
    B builder(edit.Before);
    edit.Change(builder);
    EXPECT_EQ(builder.ToUtf8(), edit.After) << "case " << &edit - edits.begin();
  }
}

TEST(StringBuilder, GrowsByHalfAgainAndToAtLeast250) {
  EXPECT_EQ(B(-5).Capacity(), 32);
  EXPECT_EQ(B("").Capacity(), 32);
  EXPECT_EQ(B("abc").Capacity(), 3);
  // A full builder of three goes straight to 250, the least that growth gives.
  EXPECT_EQ(B("abc").Append('d').Capacity(), 250);

  B builder(300);
  // The text comes to 309 units, more than the 300 there are. The new capacity is 310 and half as
  // much again.
  EXPECT_EQ(builder.Append(std::string(299, 'x')).Append("0123456789").Capacity(), 465);
  // A request that the storage already meets neither grows nor shrinks it.
  builder.SetCapacity(156);
  EXPECT_EQ(builder.Capacity(), 465);
  EXPECT_THROW(builder.SetCapacity(ToEnd), std::overflow_error);

  // A builder without storage still answers as an empty one, and the next append gives it new
  // storage.
  builder.DisposeMemory();
  EXPECT_EQ(builder.Capacity(), 0);
  EXPECT_TRUE(builder.Trim() == "" && builder.IndexOf('x') == -1 && builder.ToSmallString8() == "");
  EXPECT_EQ(builder.Append('a').Capacity(), 250);
}

TEST(StringBuilder, Appends) {
  const std::vector<std::string> words = {"a", "b", "c"};
  // Positions count characters, not UTF-8 bytes, so 1 and 3 take "éll" from "héllo". A negative
  // start differs by method: Append moves it to 0 and still takes two characters, while Join
  // counts place -1 among its three and joins only "a" and "b". In a format, {3} and {0:x} stay as
  // written. With text arguments alone a missing {1} or {2} becomes empty, but after a number the
  // unfilled {2} stays.
  Check({
      {"", [](B& b) { b.Append("héllo", 1, 3).Append(u"hello", -1, 2); }, "éllhe"},
      {"", [](B& b) { b.Append("hello", 7).Append("hello", 0, 0).Append("hello", 0, -2); }, ""},
      {"", [](B& b) { b.Append(SmallString64("café"), 2).Append(true).Append(u'中'); }, "féTrue中"},
      {"", [](B& b) { b.Append(ConversionError::Overflow).Append(nullptr); }, "Overflow"},
      {"", [](B& b) { b.Append(Base::DateTime()); }, "01/01/1970 00:00:00"},
      {"\n", [](B& b) { b.AppendLine().AppendLine("a").AppendLine("b\n"); }, "\n\na\nb\n"},
      {"", [&](B& b) { b.Join(", ", words).Join("-", words, -1, 3); }, "a, b, ca-b"},
      {"",
       [](B& b) {
         b.Join("+", {"x", u"y", "z"}, 1, ToEnd);
       },
       "y+z"},
      {"old", [](B& b) { b.Set("n", 1, 'w'); }, "n1w"},
      {"", [](B& b) { b.AppendFormat("{0}+{1}={2} {3} {0:x}", 1, 2, 3); }, "1+2=3 {3} {0:x}"},
      {"", [](B& b) { b.AppendFormat("{{0}} {1}{2} x{0", "é", 2.5); }, "{é} 2.5{2} x{0"},
      {"", [](B& b) { b.AppendFormat("{0}|{1}|{2} ", "a"); }, "a|| "},
      {"", [](B& b) { b.AppendFormat("{0}|{1}|{2}", u"a", std::string("b")); }, "a|b|"},
  });
  EXPECT_EQ(Base::Format("<{0}>", B("金币")), "<金币>");
}

TEST(StringBuilder, Edits) {
  Check({
      {"abcd", [](B& b) { b.SetLength(10), b.SetLength(2); }, "ab"},
      {"abc", [](B& b) { b.Insert(0, "xy"), b.Insert(5, '!'), b.Insert(99, "?"); }, "xyabc!?"},
      {"ab", [](B& b) { b.Insert(1, -5), b.Insert(0, 2.25f, 1); }, "2.3a-5b"},
      {"abcdef", [](B& b) { b.Remove(-2, 3); }, "bcdef"},
      {"abcdef", [](B& b) { b.Remove(4), b.Remove(4, 1), b.Remove(-9, 1), b.Remove(1, 2); }, "ad"},
      {"aaaa", [](B& b) { b.Replace('a', 'b', -3, 2); }, "bbaa"},
      {"aXa", [](B& b) { b.Replace("a", "bbb"); }, "bbbXbbb"},
      {"aabb", [](B& b) { b.Replace("ab", ""); }, "ab"},
      {"aaaaa", [](B& b) { b.Replace("a", "<é>", 1, 2); }, "a<é><é>aa"},
      {"a", [](B& b) { b.Replace("a", "ba", 0, 100); }, "ba"},
      {"aé[", [](B& b) { b.ToUpper(); }, "Aé["},
      {"AÉ@", [](B& b) { b.ToLower(); }, "aÉ@"},
      {"iéß", [](B& b) { b.ToUpperInvariant(); }, "IÉß"},
      {"Iİ", [](B& b) { b.ToLower(Base::Culture::Named("tr-TR")); }, "ıi"},
      {"\u3000 a b\t", [](B& b) { b.Trim(); }, "a b"},
      {"-+a-+", [](B& b) { b.TrimStart("").TrimStart("+-").TrimEnd("+"); }, "a-"},
      {"--", [](B& b) { b.Trim("-"); }, ""},
  });
}

TEST(StringBuilder, TakesItselfAsAnArgument) {
  // The argument looks into the storage that the call moves or overwrites, and must still be read
  // as it was before. So replacing "a" by "ab" in "ab" gives "abb". Text that fills a placeholder
  // is not formatted again, which leaves the inner {0} in the last row.
  Check({
      {"ab", [](B& b) { b.Append(b); }, "abab"},
      {"ab", [](B& b) { b.AppendLine(b); }, "abab\n"},
      {"ab", [](B& b) { b.Insert(1, b); }, "aabb"},
      {"ab", [](B& b) { b.Set(b); }, "ab"},
      {"ab", [](B& b) { b.Set('<', b, 1, b.View()); }, "<ab1ab"},
      {"ab", [](B& b) { b.Replace("a", b); }, "abb"},
      {"ab",
       [](B& b) {
         b.Join(b, {"1", "2", "3"});
       },
       "ab1ab2ab3"},
      {"{0}!", [](B& b) { b.AppendFormat(b, b); }, "{0}!{0}!!"},
  });
}

TEST(StringBuilder, RefusesNegativeIndexesAndKeepsItsText) {
  B builder("abc");
  EXPECT_THROW(builder.SetLength(-1), std::out_of_range);
  EXPECT_THROW(builder.Insert(-1, "x"), std::out_of_range);
  EXPECT_THROW(builder.Remove(0, -1), std::out_of_range);
  EXPECT_THROW(builder.IndexOf("a", -1), std::out_of_range);
  EXPECT_THROW(builder.Substring(-1), std::out_of_range);
  EXPECT_THROW(builder[-1], std::out_of_range);
  EXPECT_THROW(builder[3], std::out_of_range);
  EXPECT_EQ(builder.View(), u"abc");
  // Clear only sets the length to zero. The index is checked against the storage, so the old
  // character can still be read.
  EXPECT_EQ(builder.Clear()[2], u'c');
}

TEST(StringBuilder, Searches) {
  const B text("ab中abx");
  EXPECT_EQ(text.IndexOf("ab", 1), 3);
  // A match has to lie wholly within the range: "b中" starts at 1, so two characters are too few
  // and three are enough.
  EXPECT_EQ(text.IndexOf("b中", 0, 2), -1);
  EXPECT_EQ(text.IndexOf("b中", 0, 3), 1);
  // A start past the end falls back to the last character, which is the x at 5.
  EXPECT_EQ(text.IndexOf('x', 99, 5), 5);
  EXPECT_EQ(text.IndexOfAny("x中"), 2);
  EXPECT_EQ(text.IndexOfAny(""), -1);
  EXPECT_TRUE(text.Contains("中") && text.StartsWith("ab中") && text.EndsWith("中abx"));
  // Empty text is found only in an empty builder.
  EXPECT_FALSE(text.Contains("") || text.StartsWith("") || text.EndsWith("_ab中abx"));
  EXPECT_TRUE(B().Contains(""));

  const B blank("  \t");
  EXPECT_TRUE(B::IsNullOrWhiteSpace(&blank) && B::IsNullOrWhiteSpace(nullptr));
  EXPECT_FALSE(B::IsNullOrWhiteSpace(&text));
}

TEST(StringBuilder, ComparesAndHashesOnlyItsText) {
  B stale("abcdef");
  // The letters "def" stay in the storage behind the shorter text, and must count neither for
  // equality nor for the hash.
  stale.SetLength(3);
  EXPECT_TRUE(stale == B("abc") && stale.Equals("éabcd", 1, 3));
  EXPECT_FALSE(stale.Equals("abcd") || stale.Equals("éab", 1, 3) || stale.Equals("abc", 0, 2));
  EXPECT_EQ(B().GetHashCode(), 371857150);
  EXPECT_EQ(stale.GetHashCode(), 1099313834);
  // The hash stops at a null character, so this text hashes like "abc".
  EXPECT_EQ(B("abc\0d"sv).GetHashCode(), stale.GetHashCode());
}

TEST(StringBuilder, ReturnsTheHintWhenItHasTheText) {
  const B text("hello world");
  const Base::SharedString hint("world");
  // When the text equals the hint, the hint itself comes back and no new string is made. "worl"
  // differs from it, so that call gives its own text.
  EXPECT_TRUE(text.Substring(6, hint).IsSameInstance(hint));
  EXPECT_TRUE(B("world").ToString(hint).IsSameInstance(hint));
  EXPECT_EQ(text.ToString(6, 4, hint).View(), u"worl");
  EXPECT_EQ(text.Substring(20).View(), u"");
  EXPECT_TRUE(text.ToSmallString64(2, 100) == "llo world");
  // A small string takes what fits, here the first eight characters.
  EXPECT_TRUE(text.ToSmallString8() == "hello wo");
  EXPECT_EQ(B().ToSmallString32Utf8().Length(), 0);
}

TEST(StringBuilder, DoesNotAllocateWithinItsCapacity) {
  // The storage is allocated before the counting starts, and 500 is enough for all that follows.
  B builder(500);
  const SmallString64 name = "a name that no string holds inline";
  const auto work = [&] {
    builder.Append("一段不能内联保存的文字")
        .Append(name)
        .Append(-7, "D3")
        .Append(0.1f)
        .Append(1e-40);
    builder.Append(1.5f, 2, 2).Append(2.5, 1);
    builder.AppendFormat("{0} and {1} 个", std::numeric_limits<std::int64_t>::min(), "é");
    // The replacement has nine characters for seven, so the rest of the text moves within the same
    // storage. The 42 goes in front, where the conversions below read it back.
    builder.Replace("不能内联保存的", "很长很长很长很长的").Trim().Insert(0, 42);
    EXPECT_TRUE(builder.Contains("很长很长很长很长的") && builder.ToDouble(0, 2) == 42);
    EXPECT_TRUE(builder.ToDecimal(0, 2) == Base::Decimal(42) &&
                builder.ToSmallString8(0, 2) == "42");
  };
  EXPECT_EQ(Testing::CountAllocations(work), 0);
}

TEST(StringBuilder, StaysInItsStorageWithAnyIndexes) {
  Testing::RandomInput random;
  B b;
  for (int round = 0; round < 20'000; ++round) {
    const std::vector<char> bytes = random.BrokenUtf8(3);
    const std::vector<char16_t> units = random.BrokenUtf16(2);
    // Keeps the text short, and each new builder starts full again, so growth is tried often.
    if (b.Length() > 60) b = B(Testing::ViewOf(units));
    // The text may be the builder's own, which mixes self-reference with broken encodings.
    const TextView text =
        random.OneOf<TextView>({Testing::ViewOf(bytes), Testing::ViewOf(units), b});
    const int i = random.Index();
    const int n = random.Index();
    const std::u16string before = b.ToString();
    try {
      random.OneOf<std::function<void()>>({
          [&] { b.Append(text, i, n); },
          [&] { b.Insert(i, text); },
          [&] { b.Remove(i, n); },
          [&] { b.Replace("a", text, i, n); },
          [&] { b.Replace(text, "-1,5", i, n); },
          [&] { b.Replace('a', '.', i, n); },
          [&] {
            b.Join(text, {text, text}, i, n);
          },
          [&] { b.AppendFormat(text, text); },
          [&] { b.Trim(text); },
          [&] { b.Equals(text, i, n), b.IndexOf(text, i, n), b.Substring(i, n); },
          [&] { b.ToInt64Base16(i, n), b.ToDouble(i, n), b.ToSmallString32Utf8(i, n); },
          [&] { b.DisposeMemory(); },
      })();
    } catch (const std::logic_error&) {
      // A refused call must leave the text as it was. Only logic errors such as out_of_range are
      // expected; an overflow_error is a runtime error and would fail the test.
      ASSERT_EQ(b.View(), before);
    }
    ASSERT_TRUE(b.Length() >= 0 && b.Length() <= b.Capacity());
  }
}

}  // namespace
}  // namespace Vell::Text
