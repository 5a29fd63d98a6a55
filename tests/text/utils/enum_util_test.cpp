#include "text/utils/enum_util.h"

#include <gmock/gmock.h>

#include "support/allocations.h"

namespace Vell::Utils {
namespace {

using testing::ElementsAre;

enum class Light { None = 0, Red = 1, Green = 2, Blue = 4 };
TIDEWELL_FLAGS(Light, Blue, Green, Red, None)

enum class Tiny : std::int8_t { Below = -1, Above = 1 };
TIDEWELL_ENUM(Tiny, Below, Above)

enum class Wide : std::int64_t { Minus = -2, Low = 3, High = 1LL << 40, Both = (1LL << 40) | 3 };
TIDEWELL_ENUM(Wide, Minus, Low, High, Both)

enum class Shade { None = 0, Red = 1, Crimson = 1, Blue = 4 };
TIDEWELL_FLAGS(Shade, None, Red, Crimson, Blue)

TEST(EnumUtil, ListsInTheOrderOfTheValuesBits) {
  EXPECT_EQ(EnumUtil::GetNamesForDisplay<Light>(), "None, Red, Green, Blue");
  EXPECT_THAT(EnumUtil::GetValuesAsList<Tiny>(), ElementsAre(Tiny::Above, Tiny::Below));
  EXPECT_EQ(EnumNameValueCache::GetNamesAndValues<Tiny>().Values[1], -1);
  EXPECT_THAT(EnumUtil::GetValues<Wide>(), ElementsAre(3, 256, 259, 1));
  EXPECT_EQ(EnumReinterpreter<Tiny>::AsInt(Tiny::Below), 255);
  EXPECT_EQ(EnumReinterpreter<Tiny>::AsEnum(255), Tiny::Below);
  EXPECT_EQ(EnumUtil::ToString(Tiny::Below), "Below");
  for (const int index : {-1, 4}) {
    EXPECT_EQ(EnumNameValueCache::GetValueAtIndex<Light>(index), Light::None);
  }
}

TEST(EnumUtil, ParsesNamesAndPartsOfTextsInAnyCase) {
  Light result = Light::Red;
  EXPECT_FALSE(EnumUtil::TryParse("Q", result));
  EXPECT_EQ(result, Light::None);
  EXPECT_EQ(EnumUtil::Parse<Light>("gReen"), Light::Green);
  EXPECT_EQ(EnumUtil::Parse("", Light::Blue), Light::Blue);
  EXPECT_EQ(EnumUtil::Parse<Light>("xxRedxx", 2, 3), Light::Red);
  EXPECT_TRUE(EnumUtil::IsDefined<Light>("xxred", 2));
  for (const auto& [offset, length] : {std::pair{2, -1}, {2, 6}, {7, -1}, {8, 0}, {-1, 3}}) {
    EXPECT_FALSE(EnumUtil::IsDefined<Light>("xxRedxx", offset, length)) << offset << ' ' << length;
  }
}

TEST(EnumUtil, ConvertsFlags) {
  EXPECT_EQ(EnumUtil::FromBitFieldEnumVal(Light::Red | Light::Blue), "Red|Blue");
  EXPECT_EQ(EnumUtil::FromBitFieldEnumVal(Light::None), "");
  EXPECT_EQ(EnumUtil::ToBitFieldEnum<Light>({"red", "Blue", "X"}), Light::Red | Light::Blue);
  EXPECT_EQ(EnumUtil::ToBitFieldEnum<Shade>({"crimson", "Blue"}), Shade::Blue);
  EXPECT_EQ(EnumUtil::ToBitFieldEnum<Shade>({"RED"}), Shade::Red);
  EXPECT_EQ(EnumUtil::ToString(Light::Red | Light::Blue), std::nullopt);
}

TEST(EnumUtil, LookUpsAllocateNothing) {
  EXPECT_EQ(
      Testing::CountAllocations([] {
        EnumUtil::ToString(EnumUtil::Parse<Light>("a text that holds BLUE somewhere in it", 18, 4));
        EnumUtil::IsDefined<Light>("a text that is no name of a light");
      }),
      0u);
}

}  // namespace
}  // namespace Vell::Utils
