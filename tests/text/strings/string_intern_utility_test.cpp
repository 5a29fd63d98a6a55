#include "text/strings/string_intern_utility.h"

#include <gmock/gmock.h>

#include <vector>

#include "platform/base/errors.h"
#include "platform/base/proto_input_stream.h"
#include "support/allocations.h"
#include "support/test_app.h"
#include "text/builder/string_builder.h"

namespace Vell::StringInternUtils {
namespace {

using namespace std::literals;
using Base::InternPool;
using Base::SharedString;
using Utility = StringInternUtility;

const Base::Encoding& Utf8() { return Base::Encoding::Utf8(); }

std::vector<SharedString> ReadStrings(std::string_view message) {
  std::vector<SharedString> strings;
  for (Base::ProtoInputStream stream(message); stream.Next();) {
    strings.push_back(stream.ReadString());
  }
  return strings;
}

TEST(StringIntern, SettingTheLengthWritesTerminators) {
  std::u16string buffer = u"abcdefghij";
  EXPECT_EQ(Utility::SetInternalStringLength(buffer, 3), u"abc");
  EXPECT_EQ(buffer, u"abc\0\0\0\0hij"sv);
  EXPECT_EQ(Utility::SetInternalStringLength(4096).size(), 4096);
  EXPECT_THAT([] { Utility::SetInternalStringLength(4097); },
              testing::ThrowsMessage<std::out_of_range>("4097 > 4096"));
  EXPECT_THROW(Utility::SetInternalStringLength(-1), std::out_of_range);
  EXPECT_THROW(Utility::SetInternalStringLength({}, 0), Base::NullReferenceError);
}

TEST(StringIntern, RangesAreChecked) {
  EXPECT_EQ(Utility::GetTemporaryStringFromEncoding(Utf8(), "abcé", 2).View(), u"cé");
  EXPECT_EQ(Utility::GetTemporaryStringFromEncoding(Utf8(), "abcé", 1, 3).View(), u"bc\uFFFD");
  for (const auto& [index, length] : {std::pair(-1, 1), {0, -1}, {4, 0}, {1, 3}}) {
    EXPECT_THROW(Utility::GetTemporaryStringFromEncoding(Utf8(), "abc", index, length),
                 std::out_of_range);
  }
  EXPECT_EQ(Utility::StringBuilderToTempString("abc", 1, 9).View(), u"bc");
  EXPECT_EQ(Utility::StringBuilderToTempString("abc", 3).View(), u"");
  EXPECT_THROW(Utility::StringBuilderToTempString("abc", -1), std::out_of_range);

  std::u16string target = u"abc";
  Utility::CopyFromStringToString("é", target);
  EXPECT_THROW(Utility::CopyFromStringToString("long", target), std::out_of_range);
  EXPECT_EQ(target, u"ébc");
}

TEST(StringIntern, LongTextsGetAStringOfTheirOwn) {
  for (const std::size_t length : {4095, 4096, 4097}) {
    const std::string text(length, 'x');
    const Text::StringBuilder builder(text);
    const TempString decoded = Utility::GetTemporaryStringFromEncoding(Utf8(), text);
    EXPECT_EQ(decoded.ToUtf8(), text);
    EXPECT_EQ(decoded.IsTemporary(), length < 4096);
    EXPECT_EQ(Utility::StringBuilderToTempString(builder).IsTemporary(), length <= 4096);

    EXPECT_EQ(Utility::CreateStringFromEncoding(text, Utf8(), false).ToUtf8(), text);
    EXPECT_FALSE(InternPool::Find(builder));
    EXPECT_EQ(Utility::StringBuilderToStringIntern(builder).ToUtf8(), text);
    EXPECT_EQ(InternPool::Find(builder).has_value(), length <= 4096);
    const SharedString interned = Utility::CreateStringFromEncoding(text, Utf8());
    EXPECT_TRUE(interned.IsSameInstance(InternPool::Find(builder).value()));
  }
}

TEST(StringIntern, OnlyATemporaryStringIsCopiedToBeKept) {
  const TempString temporary = Utility::StringBuilderToTempString("first");
  const SharedString kept = Utility::CreateStringFromTempString(temporary);
  Utility::StringBuilderToTempString("later");
  EXPECT_EQ(temporary.View(), u"later");
  EXPECT_EQ(kept.View(), u"first");
  EXPECT_TRUE(Utility::CreateStringFromTempString(kept).IsSameInstance(kept));
}

TEST(StringIntern, KnownTextCostsNoAllocation) {
  const Text::StringBuilder builder("key: a name of some length");
  const SharedString name = Utility::StringBuilderToStringIntern(builder, 5);
  const StringHints hints = {{u"key", name}};
  const auto work = [&] {
    EXPECT_TRUE(builder.ToString(0, 3, hints).IsSameInstance(name));
    EXPECT_TRUE(
        Utility::CreateStringFromEncoding("a name of some length", Utf8()).IsSameInstance(name));
  };
  EXPECT_EQ(Testing::CountAllocations(work), 0);
  EXPECT_EQ(builder.ToString(hints).View(), builder.View());
}

TEST(StringIntern, StartUpMakesMessagesShareTheirNames) {
  // Field 1, five times over: "abc", "", "abc", "42abc" and "7".
  constexpr auto Message = "\n\3abc\n\0\n\3abc\n\00542abc\n\0017"sv;
  const auto before = ReadStrings(Message);
  EXPECT_FALSE(before[0].IsSameInstance(before[2]));

  const Testing::TestApp app;
  const auto after = ReadStrings(Message);
  EXPECT_EQ(after, before);
  EXPECT_EQ(after[1].View(), u"");
  EXPECT_TRUE(after[0].IsSameInstance(after[2]));
  EXPECT_TRUE(InternPool::Find(u"7"));
  EXPECT_FALSE(InternPool::Find(u"42abc"));

  const SharedString number = InternPool::Intern(SharedString("42abc"));
  EXPECT_TRUE(ReadStrings(Message)[3].IsSameInstance(number));
  const SharedString longText = ReadStrings("\n\x80\x20" + std::string(4096, 'x')).at(0);
  EXPECT_FALSE(InternPool::Find(longText));
}

}  // namespace
}  // namespace Vell::StringInternUtils
