/*
 * Checks a parser that moves a window over bytes and reads lines, numbers, booleans, escaped text
 * and flat JSON. A new parser has an empty window, so Over selects everything for the tests that
 * need the full text. Positions count from the start of the data, while indexes and searches count
 * from the start of the window. The last test mixes the operations at random and checks that the
 * window stays within the data.
 */
#include "text/memory/byte_array_parser.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "platform/base/culture.h"
#include "platform/base/errors.h"
#include "support/allocations.h"
#include "text/random_input.h"

namespace Vell::Text {
namespace {

using namespace std::literals;
using P = ByteArrayParser;
using Entries = std::map<std::string, std::string>;

P Over(std::string_view text) {
  P parser(text);
  parser.SelectAll();
  return parser;
}

TEST(ByteArrayParser, StepsThroughLines) {
  P parser(" a \r\n\nbb\n"sv);
  EXPECT_TRUE(parser.IsNullOrEmpty());
  std::vector<std::string> lines;
  while (parser.MoveToNextLine()) {
    parser.Trim();
    lines.push_back(parser.ToString());
  }
  // An empty line is still a line, while the newline at the end opens no fourth one.
  EXPECT_THAT(lines, testing::ElementsAre("a", "", "bb"));
  EXPECT_FALSE(parser.MoveToNextLine());

  parser.SetPosition(1, 1);
  const P::AssetParserLineInfo saved = parser.GetLinePosition();
  parser.SelectAll();
  parser.SetLinePosition(saved);
  EXPECT_EQ(parser.ToString(), "a");
}

TEST(ByteArrayParser, MovesItsWindow) {
  // Without a width SetPosition stops at the end of the line, while -1 and ToEnd run to the end of
  // the data. MovePosition(-2, 2) goes from 3 back to 1 and takes "bc". Lengths that are too large
  // are cut, so Substring(3, 9) leaves "d". Slice(1, -1) leaves "a", not the "bc" of a Python
  // slice. The last bytes of à and 你 are 0xA0, a no-break space in Latin-1, which Trim must not
  // take for white space.
  const struct {
    const char* Data;
    std::function<void(P&)> Move;
    const char* Window;
  } cases[] = {
      {"a\nbb\ncc", [](P& p) { p.SetPosition(2); }, "bb"},
      {"a\nbb\ncc", [](P& p) { p.SetPosition(2, -1); }, "bb\ncc"},
      {"a\nbb\ncc", [](P& p) { p.SetPosition(2, ToEnd); }, "bb\ncc"},
      {"abcd", [](P& p) { p.SetPosition(3), p.MovePosition(-2, 2); }, "bc"},
      {"a;b;c", [](P& p) { p.SetWidth(1), p.MoveToNextLine(';'); }, "b"},
      {"   ", [](P& p) { p.Trim(); }, ""},
      {"\t voilà\n", [](P& p) { p.Trim(); }, "voilà"},
      {"х Р 你", [](P& p) { p.Trim(); }, "х Р 你"},
      {"abcd", [](P& p) { p.Substring(1, 2); }, "bc"},
      {"abcd", [](P& p) { p.Substring(-1), p.Substring(3, 9); }, "d"},
      {"abcd", [](P& p) { p.Substring(4); }, ""},
      {"abcd", [](P& p) { p.Slice(1, 99); }, "bcd"},
      {"abcd", [](P& p) { p.Slice(-3, -1); }, "abc"},
      {"abcd", [](P& p) { p.Slice(1, -1); }, "a"},
      {"abcd", [](P& p) { p.Slice(0, -1); }, ""},
      {"abcd", [](P& p) { p.Slice(5, 6); }, ""},
  };
  for (const auto& test : cases) {
    P parser = Over(test.Data);
    test.Move(parser);
    EXPECT_EQ(parser.ToString(), test.Window) << "case " << &test - cases;
  }
}

TEST(ByteArrayParser, IndexesReachAllOfTheDataAndNoFurther) {
  std::string data = "abc";
  P parser(data);
  parser.SetPosition(1, 1);
  // The window is "b", but an index may leave it: -1 is the byte before it and 1 the byte after.
  // Only steps outside the data throw, here 2 and -2.
  parser.SetAt(-1, 'x');
  EXPECT_EQ(data, "xbc");
  EXPECT_EQ(parser[1], 'c');
  EXPECT_THROW(parser[2], std::out_of_range);
  EXPECT_THROW(parser.SetAt(-2, 'x'), std::out_of_range);
  EXPECT_THROW(Over("abc").SetAt(0, 'x'), Base::InvalidOperationError);
}

TEST(ByteArrayParser, SearchesOnlyItsWindowAndDoesNotAllocate) {
  P p = Over("ab=Abab\xE9=ab");
  // The window is "Abab" and the byte 0xE9, with text on both sides that no search may see. That
  // byte counts as the character of the same code, so it equals the UTF-8 é of an argument and,
  // ignoring case, É.
  p.SetPosition(3, 5);
  const auto work = [&] {
    EXPECT_TRUE(p.Equals("Ababé") && p.Equals("ABABÉ", true) && p.EndsWith("BÉ", true));
    EXPECT_TRUE(p.StartsWith("ba", 1) && p.StartsWith("ab", true) && p.EndsWith(""));
    EXPECT_FALSE(p.StartsWith("é=", 4) || p.StartsWith("ab") || p.EndsWith("=Ababé"));
    EXPECT_EQ(p.IndexOf('b', 2), 3);
    EXPECT_EQ(p.LastIndexOf('b'), 3);
    EXPECT_EQ(p.LastIndexOf('A', 1), -1);
    EXPECT_EQ(p.IndexOf("b"), 1);
    EXPECT_EQ(p.LastIndexOf("b"), 3);
    // The é ends the window, so "é=" would need the byte after it. An empty text is not contained,
    // though EndsWith accepts one.
    EXPECT_FALSE(p.Contains("é=") || p.Contains(""));
    EXPECT_EQ(p.GetMatch({"abab", "ababé"}, true), "ababé");
    EXPECT_FALSE(p.GetMatch({"ababé"}));
  };
  // Called before the count, so that whatever its first call sets up is not counted.
  Base::Culture::Current();
  EXPECT_EQ(Testing::CountAllocations(work), 0);
  EXPECT_EQ(Over("a\0"sv).IndexOf('\0'), -1);
}

TEST(ByteArrayParser, ParsesStrictly) {
  int integer = 0;
  float real = 0;
  bool flag = false;
  // None of these may pass as a number or a boolean: a plus sign, spaces beside digits, an
  // exponent and a decimal comma are refused.
  for (const char* text : {"", "-", "+42", " 42", "4 2", "1.2.3", "1e5", "1,5", "truex", "tru"}) {
    const P p = Over(text);
    EXPECT_FALSE(p.TryParseInt(integer) || p.TryParseFloat(real) || p.TryParseBool(flag)) << text;
  }
  EXPECT_TRUE(Over("-42").TryParseInt(integer) && integer == -42);
  // A number that is too large wraps: 4294967297 is 2^32 + 1 and reads as 1.
  EXPECT_TRUE(Over("4294967297").TryParseInt(integer) && integer == 1);
  EXPECT_TRUE(Over(" TRUE ").TryParseBool(flag) && flag);
  EXPECT_TRUE(Over("False").TryParseBool(flag) && !flag);
  for (const auto& [text, value] : {std::pair("-1.25", -1.25f),
                                    {".", 0},
                                    {"3.14159265358979323846264338327950288", 3.1415927f},
                                    {"0.0000000000012345678901234", 1.2345679e-12f}}) {
    EXPECT_TRUE(Over(text).TryParseFloat(real)) << text;
    // The tolerance is relative, so for "." it is 0 and the result must be exactly 0.
    EXPECT_NEAR(real, value, std::abs(value) * 1e-6) << text;
  }
}

TEST(ByteArrayParser, Unescapes) {
  const std::pair<const char*, const char*> cases[] = {{R"(a\u00e9b)", "aéb"},
                                                       {R"(\"x\\\/\b\f\n\r\t)", "\"x\\/\b\f\n\r\t"},
                                                       {R"(ab\)", "ab"},
                                                       {R"(x\u12)", "x"},
                                                       {R"(\uzz41)", "A"},
                                                       {R"(\ud83d\uDE00)", "😀"},
                                                       {R"(\ude00\ud83d\u0041)", "\uFFFD\uFFFDA"},
                                                       {"中\xFF", "中\uFFFD"}};
  for (const auto& [text, plain] : cases) EXPECT_EQ(Over(text).ToStringUnescape(), plain) << text;
  // The 2 counts bytes: it takes only the first half of é, which decodes to U+FFFD.
  EXPECT_EQ(Over("aéb").ToString(0, 2), "a\uFFFD");

  const std::string large(20'000'000, 'x');
  EXPECT_TRUE(Over(large).ToStringUnescape() == large);
}

TEST(ByteArrayParser, ReadsAFlatJsonObject) {
  // Quoted strings are paired in turn as key and value, and what is unquoted is passed over: after
  // "n" the 1 is skipped, "k" becomes the value and "v" is left without a partner. A repeated key
  // keeps its last value. The result tells whether the closing brace was reached, and a brace
  // inside quotes does not count; pairs completed before a failure stay in the map.
  const struct {
    const char* Json;
    bool IsClosed;
    Entries Read;
  } cases[] = {{R"({"k": "old", "q": "a\"b", "e": "", "k": "v"})",
                true,
                {{"k", "v"}, {"q", "a\"b"}, {"e", ""}}},
               {R"({"a": "\\", "b": "\\\"", "c\":": "}"})",
                true,
                {{"a", "\\"}, {"b", "\\\""}, {"c\":", "}"}}},
               {R"({"k": "v", "q": "}")", false, {{"k", "v"}, {"q", "}"}}},
               {R"({"k": "v", "q": "open})", false, {{"k", "v"}}},
               {R"({"n": 1, "k": "v"})", true, {{"n", "k"}}},
               {"{}", true, {}},
               {R"("k": "v"})", false, {}}};
  for (const auto& [json, isClosed, read] : cases) {
    Entries entries;
    EXPECT_EQ(P(std::string_view(json)).FillFromJsonStringArray(entries), isClosed) << json;
    EXPECT_EQ(entries, read) << json;
  }
}

TEST(ByteArrayParser, StaysInItsDataWithAnyBytesAndIndexes) {
  Testing::RandomInput random;
  for (int round = 0; round < 2000; ++round) {
    std::vector<char> data = random.Text(
        {"{", "\"", "\"", ":", ",", "\\", "\\u", "\\ud83d", "\n", " ", "-", "9", ".", "true"}, 24);
    P p(data);
    for (int step = 0; step < 20; ++step) {
      // Mostly from -4 to 19, and one time in eight a value at or next to a limit of int, where
      // careless sums overflow.
      const int i = random.Index();
      const int n = random.Index();
      float real = 0;
      bool flag = false;
      Entries entries;
      // Only std::out_of_range is an accepted refusal; another exception would escape and fail the
      // test.
      try {
        random.OneOf<std::function<void()>>({
            [&] { p.MoveToNextLine(); },
            [&] { p.SetWidth(i); },
            [&] { p.SetPosition(i, n); },
            [&] { p.MovePosition(i, n); },
            [&] {
              p.SetLinePosition({i, n, random.Index()});
            },
            [&] { p.Slice(i, n); },
            [&] { p.Substring(i, n); },
            [&] { p.Trim(); },
            [&] { p.SetAt(i, p[n]); },
            [&] { p.TryParseFloat(real), p.TryParseBool(flag), p.ToStringUnescape(i, n); },
            [&] { p.EndsWith("true", true), p.StartsWith("9.", i), p.LastIndexOf("\\u", n); },
            [&] { p.FillFromJsonStringArray(entries); },
        })();
      } catch (const std::out_of_range&) {
      }
      if (p.IsNullOrEmpty()) continue;
      ASSERT_LE(p.GetLinePosition().position + p.GetLineWidth(), std::ssize(data));
    }
  }
}

}  // namespace
}  // namespace Vell::Text
