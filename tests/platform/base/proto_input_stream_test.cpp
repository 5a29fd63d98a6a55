/*
 * Feeds hand-written protobuf bytes to the stream, which must walk the good ones a field at a time
 * and raise FormatError at the bad ones.
 */
#include "platform/base/proto_input_stream.h"

#include <gtest/gtest.h>

#include "platform/base/errors.h"

namespace Base {
namespace {

using namespace std::literals;

TEST(ProtoInputStream, WalksFieldsOfEveryWireType) {
  // The tag 0x15 is field 2 of wire type 5, as 2 * 8 + 5 = 21, and the varint 96 01 is 0x16 + (1
  // << 7) = 150.
  ProtoInputStream stream("\x08\x96\x01\x15\1\0\0\0\x19\2\0\0\0\0\0\0\0\x22\2é"sv);
  for (const std::uint64_t bits : {150, 1, 2}) {
    ASSERT_TRUE(stream.Next());
    EXPECT_EQ(stream.ReadBits(), bits);
    EXPECT_THROW(stream.ReadString(), FormatError);
  }
  ASSERT_TRUE(stream.Next());
  EXPECT_EQ(stream.FieldNumber(), 4);
  EXPECT_EQ(stream.ReadString().View(), u"é");
  EXPECT_FALSE(stream.Next());
}

TEST(ProtoInputStream, RefusesMalformedMessages) {
  for (const auto message : {"\x08"sv, "\x08\x80"sv, "\x0A\5abc"sv, "\x0D\1"sv, "\x0B"sv, "\0\0"sv,
                             "\x0A\xFF\xFF\xFF\xFF\x0F"sv}) {
    EXPECT_THROW(ProtoInputStream(message).Next(), FormatError);
  }
}

}  // namespace
}  // namespace Base
