#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/delivery/request_options.h"
#include "platform/base/json_record.h"

// What one release of a game's content is made of. See docs/formats.md.
namespace Pack {

struct Asset {
  std::string Key;
  std::string Type = "Bytes";  // Or "Texture", "NodeTemplate" or "Scene".

  // Where its bytes come from: exactly one of these.
  std::optional<std::string> Text;
  std::optional<std::string> File;
  std::optional<std::string> Module;  // A shared object, which is signed under the key.

  std::vector<std::string> Labels;
  std::optional<std::int64_t> RuntimeSize;
  std::optional<std::int64_t> CloneSize;
  TIDEWELL_JSON_RECORD(Key, Type, Text, File, Module, Labels, RuntimeSize, CloneSize)
};

struct Bundle {
  std::string Name;
  std::vector<Asset> Assets;
  std::vector<std::string> Labels;        // Given to each of its assets.
  std::vector<std::string> Dependencies;  // The names of other bundles.
  bool Packaged = false;                  // Whether it ships inside the application.
  bool Compressed = true;
  std::optional<Vantory::RequestOptions> Requests;  // In place of the manifest's.
  bool Metadata = false;  // Whether it also holds the metadata of every built-in assembly.
  TIDEWELL_JSON_RECORD(Name, Assets, Labels, Dependencies, Packaged, Compressed, Requests, Metadata)
};

struct Manifest {
  // Raises an IoError or a FormatError.
  static Manifest Read(const std::filesystem::path& file);

  std::vector<Bundle> Bundles;

  // For the catalogs, and for the bundles that have none of their own.
  Vantory::RequestOptions Requests;
  int MaxConcurrentWebRequests = 16;
  bool UpdateCatalogOnStart = false;

  // Another version makes another build of the application, even with the same content.
  std::string ApplicationVersion;

  // The folder of the web root that content is published in, and how load paths name it.
  std::string RemoteFolder = "client-assets";
  std::string RemoteRoot = "{AppSettingsJson.VantoryCdnServerBaseUrl}";

  // The file of the private key that signs modules and metadata.
  std::string SigningKey;
  TIDEWELL_JSON_RECORD(Bundles, Requests, MaxConcurrentWebRequests, UpdateCatalogOnStart,
                       ApplicationVersion, RemoteFolder, RemoteRoot, SigningKey)

  // What relative file names start from: the manifest's own folder.
  std::filesystem::path Folder;
};

// The bundle with everything that goes into it read, signed, and given as its assets' Text. Raises
// an IoError or a FormatError, also for an asset that the application would refuse to load unless
// `refusesUnloadable` is false.
Bundle FetchAssets(const Manifest& manifest, Bundle bundle, bool refusesUnloadable = true);

}  // namespace Pack
