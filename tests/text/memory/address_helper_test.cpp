/*
 * Looks up byte offsets of described fields by name, once for fields held by reference and once
 * for plain values. The integers all hold 7, so their contents cannot tell them apart, and the
 * expected offsets follow from the 64-bit layout of Container and Chest.
 */
#include "text/memory/address_helper.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/reflection/describe.h"

namespace Vell::StringInternUtils {
namespace {

struct Container {
  int Capacity = 7;
  int Length = 7;
};

struct Chest : Container {
  static inline int TotalOpened = 7;

  // Container's two 4-byte integers put this at offset 8.
  std::shared_ptr<std::string> Label;
  int Opened = 7;
  std::array<char, 128> Contents{};
  int Far = 7;
};

TIDEWELL_DESCRIBE(Container)
    .Field("_capacity", &Container::Capacity)
    .Field("_length", &Container::Length)
    .NonPublic();

TIDEWELL_DESCRIBE(Chest)
    .Extends<Container>()
    .Field("TotalOpened", &Chest::TotalOpened)
    .Field("Label", &Chest::Label)
    .Field("Opened", &Chest::Opened)
    .Field("Far", &Chest::Far);

TEST(AddressHelper, FindsAReferenceFieldByItsExactName) {
  const auto offset = [](std::string_view name, int start = 0) {
    return AddressHelper::GetOffsetFromInternalFieldObject<Chest, std::string>({}, name, start);
  };
  EXPECT_EQ(offset("Label"), 8);
  // The start is a lower bound: offset 8 lies before 200.
  EXPECT_EQ(offset("Label", 200), -1);
  EXPECT_EQ(offset("Lab"), -1);
  EXPECT_EQ(offset("Opened"), -1);
}

TEST(AddressHelper, FindsAValueFieldAmongEqualValues) {
  const auto offset = [](std::string_view name, int start = 0) {
    return AddressHelper::GetOffsetFromInternalFieldValueType<Chest, int>({}, name, start);
  };
  // "length" finds the field described as _length, which follows the 4 bytes of Capacity.
  EXPECT_EQ(offset("length"), 4);
  EXPECT_EQ(offset("length", 8), -1);
  // Opened and Far hold integers too, yet looking them up also yields -1.
  for (const char* name : {"Opened", "Label", "Far", "Missing"})
    EXPECT_EQ(offset(name), -1) << name;
  EXPECT_EQ((AddressHelper::GetOffsetFromInternalFieldValueType<Chest, double>({}, "length")), -1);
}

}  // namespace
}  // namespace Vell::StringInternUtils
