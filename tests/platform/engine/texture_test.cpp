/*
 * Checks that PNG images survive encoding and decoding, that malformed ones raise FormatError, and
 * that those too large raise BudgetError. The malformed images must also be refused without large
 * allocations, which is measured by the peak of the process's address space.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "platform/base/errors.h"
#include "platform/engine/object.h"
#include "support/amplifying_content.h"

namespace Engine {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// The most address space that the process has had, from the kernel's own accounting.
std::int64_t PeakAddressSpace() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The value is in KiB after the seven characters of "VmPeak:"; stoll skips the blanks before
    // it and stops at the unit, and the shift gives bytes.
    if (line.starts_with("VmPeak:")) return std::stoll(line.substr(7)) << 10;
  }
  throw std::runtime_error("No VmPeak.");
}

TEST(Texture, DecodesWhatItEncodesAndEveryPixelFormat) {
  std::vector<std::uint8_t> pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const Texture original("two", 3, 1, pixels);
  const auto decoded = Texture::FromPng("two", original.ToPng());
  EXPECT_EQ(decoded->Width(), 3);
  EXPECT_THAT(decoded->Pixels(), testing::ElementsAreArray(pixels));

  // One bit of grey a pixel becomes opaque black.
  const auto blank = Texture::FromPng("blank", Testing::BlankPng(9, 2));
  EXPECT_EQ(blank->Height(), 2);
  EXPECT_THAT(blank->Pixels().subspan(0, 8), testing::ElementsAre(0, 0, 0, 255, 0, 0, 0, 255));
}

TEST(Texture, RefusesDamagedOrHostileImagesWithoutTrustingTheirHeaders) {
  const std::string good = Texture("good", 1, 1, {1, 2, 3, 4}).ToPng();
  std::string badChecksum = good;
  // The checksum takes bytes 29 to 32, after 8 of signature, 4 of length, 4 of type and 13 of
  // header data.
  badChecksum[30] ^= 1;  // In the header's checksum.
  const std::string claiming = Testing::PngClaimingChunk();
  ASSERT_EQ(claiming.size(), 54u);

  const std::int64_t peakBefore = PeakAddressSpace();
  const std::pair<std::string, std::string> cases[] = {
      {"", "not a PNG"},
      {"GIF89a", "not a PNG"},
      {good.substr(0, good.size() / 2), "not a PNG"},
      {badChecksum, "not a PNG"},
      {claiming, "not a PNG"},  // Its chunk header claims 2 GiB.
      {Testing::PngClaimingChunk(1 << 20), "not a PNG"},
      {Testing::PngWithEmptyImageData(), "not a PNG"},
      {Testing::BlankPng(1 << 17, 1), "not a PNG"},  // A side beyond any image's.
  };
  for (const auto& [png, error] : cases) {
    EXPECT_THAT([&] { Texture::FromPng("sea", png); },
                ThrowsMessage<Base::FormatError>(HasSubstr(error)))
        << png.size();
  }
  // The peak never falls, so this catches even memory that was given back at once. Reserving the
  // claimed 2 GiB would go far past these 256 MiB.
  EXPECT_LT(PeakAddressSpace() - peakBefore, std::int64_t{256} << 20);
}

TEST(Texture, ReadsItsSizeFromTheHeaderAndRefusesOneOverItsBudget) {
  // 4096 * 4096 pixels of 4 bytes are exactly 64 MiB, which is still allowed. One more column adds
  // 4096 * 4 bytes, or 16 KiB, and is refused.
  EXPECT_EQ(Texture::DecodedSizeOf("big", Testing::BlankPng(4096, 4096)), 64 << 20);
  for (const auto& [width, height] : {std::pair(4097, 4096), std::pair(8192, 8192)}) {
    const std::string png = Testing::BlankPng(width, height);
    const auto overBudget = ThrowsMessage<Base::BudgetError>(HasSubstr("\"big\" is over"));
    EXPECT_THAT([&] { Texture::DecodedSizeOf("big", png); }, overBudget);
    EXPECT_THAT([&] { Texture::FromPng("big", png); }, overBudget);
  }
}

}  // namespace
}  // namespace Engine
