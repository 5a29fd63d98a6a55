#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Vantory {

// Where content lies on the device.
class ContentPaths {
 public:
  // The name of both folders below, inside the streaming-assets and the persistent folder.
  static constexpr std::string_view FolderName = "vantory";

  // The packaged content, and the content cache folder: as load paths name them, and resolved.
  static constexpr std::string_view RuntimePathToken = "{Vantory.RuntimePath}";
  static constexpr std::string_view CachePathToken = "{Vantory.CachePath}";
  static std::filesystem::path RuntimePath();
  static std::filesystem::path CachePath();

  static constexpr std::string_view RuntimeDataFileName = "settings.json";

  // The folder below the runtime path that holds the packaged bundles.
  static constexpr std::string_view PlatformName = "Linux";
};

// Whether a resolved id is a file that is read in place, and not an address that is requested.
inline bool IsLocalPath(std::string_view resolvedId) { return resolvedId.starts_with('/'); }

// The last piece of a path or URL, and that without its extension.
std::string FileNameOf(std::string_view id);
std::string FileStemOf(std::string_view id);

// The path or URL with another extension, which is given with its dot.
std::string WithExtension(std::string_view id, std::string_view extension);

}  // namespace Vantory
