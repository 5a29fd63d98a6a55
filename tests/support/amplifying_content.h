#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Small inputs that a careless reader would make large, and damaged images that a careless decoder
// would trust. Each is made at run time, and none is held in memory at its inflated size.
namespace Testing {

// A PNG chunk: its length, type, data and checksum.
std::string PngChunk(std::string_view type, std::string_view data);

// A black image of one bit a pixel, which deflates to about a thousandth of its rows.
std::string BlankPng(std::uint32_t width, std::uint32_t height);

// The header of a 1 × 1 image, then a chunk whose header claims `claimed` bytes of which only a
// few follow. With the default it is 54 bytes long.
std::string PngClaimingChunk(std::uint32_t claimed = 0x7fffffff);

// A 1 × 1 image whose only image data chunk is empty.
std::string PngWithEmptyImageData();

// Writes a text in pieces to `sink`, and returns its length.
using TextWriter = std::function<std::uint64_t(const std::function<void(std::string_view)>& sink)>;

// An object whose member holds arrays nested `depth` deep, side by side until the text has about
// `bytes` bytes.
TextWriter NestedArrays(std::uint64_t bytes, int depth = 200);

// A ZIP file, deflated, as a bundle has it: each of the texts under its name, and then entries that
// all share the data of one more text, so that together they add little more than that text
// deflated once. Each record of its directory may carry empty extra fields.
std::string ZipWithSharedText(const std::vector<std::pair<std::string, std::string>>& texts,
                              const std::vector<std::string>& sharing = {},
                              const TextWriter& shared = {}, int emptyExtraFields = 0);

}  // namespace Testing
