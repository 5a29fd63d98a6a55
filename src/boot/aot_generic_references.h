#pragma once

#include <span>
#include <string_view>

struct AOTGenericReferences {
  // The file name of every built-in assembly, which is also the content key of its supplementary
  // metadata, in ordinal order. The build makes the list.
  static const std::span<const std::string_view> PatchedAOTAssemblyList;
};
