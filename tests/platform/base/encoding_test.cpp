/*
 * Decodes bytes in three encodings, with U+FFFD in place of what is ill-formed.
 */
#include "platform/base/encoding.h"

#include <gtest/gtest.h>

namespace Base {
namespace {

using namespace std::literals;

TEST(Encoding, DecodesAndReplacesWhatIsIllFormed) {
  EXPECT_EQ(Encoding::Utf8().GetString("a\0😀\xE2\x82"sv), u"a\0😀\uFFFD"sv);
  EXPECT_EQ(Encoding::Latin1().GetString("a\xE9"), u"aé");
  // 3D D8 00 DE is the little-endian pair D83D DE00; the lone D83D and the odd last byte are
  // replaced.
  EXPECT_EQ(Encoding::Utf16().GetString("a\0\x3D\xD8\x00\xDE\x3D\xD8z\0!"sv), u"a😀\uFFFDz\uFFFD");
}

}  // namespace
}  // namespace Base
