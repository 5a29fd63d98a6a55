#pragma once

#include <filesystem>
#include <string>

#include "pack/manifest.h"

namespace Pack {

// Either folder may be empty, and then nothing is written for it.
struct Destination {
  // The streaming-assets folder. It gets the runtime data, a catalog and the packaged bundles.
  std::filesystem::path AppFolder;
  // Gets the catalog, its hash and every bundle. Earlier releases there stay usable.
  std::filesystem::path WebRoot;
  // Whether a texture that is no PNG or is over the budget, and a module given as a file, are
  // refused, as the application would refuse to load them. Only a test of that refusal packs them.
  bool RefusesUnloadable = true;
};

// Makes one release, and returns the hash of its published catalog. The same manifest always gives
// the same bytes. What is published suits every build of the application, since that itself finds
// out which bundles it ships with. Raises an IoError or a FormatError.
std::string PackRelease(const Manifest& manifest, const Destination& destination);

// The last step of that: writes the catalog and its hash, under that hash and as the main ones.
std::string PublishCatalog(const std::filesystem::path& folder, std::string_view catalog);

}  // namespace Pack
