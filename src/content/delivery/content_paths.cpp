/*
 * Builds the two content folders from the engine's paths, registers them as runtime properties at
 * load, and cuts file names and extensions out of ids as plain text.
 */
#include "content/delivery/content_paths.h"

#include "content/resources/runtime_properties.h"
#include "platform/base/macros.h"
#include "platform/engine/application.h"

namespace Vantory {
namespace {

void RegisterFolder(std::string_view token, std::filesystem::path (*folder)()) {
  // Drops the braces: "{Vantory.CachePath}" is registered as "Vantory.CachePath".
  RuntimeProperties::Register(token.substr(1, token.size() - 2),
                              [folder] { return folder().string(); });
}

TIDEWELL_AT_LOAD = (RegisterFolder(ContentPaths::RuntimePathToken, ContentPaths::RuntimePath),
                    RegisterFolder(ContentPaths::CachePathToken, ContentPaths::CachePath), 0);

}  // namespace

std::filesystem::path ContentPaths::RuntimePath() {
  return Engine::Application::StreamingAssetsPath() / FolderName;
}

std::filesystem::path ContentPaths::CachePath() {
  return Engine::Application::PersistentDataPath() / FolderName;
}

// Without a slash, npos + 1 wraps to 0 and the whole id is kept.
std::string FileNameOf(std::string_view id) { return std::string(id.substr(id.rfind('/') + 1)); }

std::string FileStemOf(std::string_view id) { return WithExtension(FileNameOf(id), ""); }

std::string WithExtension(std::string_view id, std::string_view extension) {
  // A dot before the last slash belongs to a folder, so "v1.2/catalog" becomes
  // "v1.2/catalog.json".
  const std::size_t last = id.find_last_of("./");
  if (last != id.npos && id[last] == '.') id = id.substr(0, last);
  return std::string(id).append(extension);
}

}  // namespace Vantory
