#include "pack/manifest.h"

#include "platform/base/files.h"
#include "platform/base/json.h"

namespace Pack {

Manifest Manifest::Read(const std::filesystem::path& file) {
  auto manifest = Base::FromJsonText<Manifest>(Base::ReadFile(file));
  manifest.Folder = file.parent_path();
  return manifest;
}

std::string FetchBytes(const Manifest& manifest, const Asset& asset) {
  if (asset.Text.has_value() + asset.File.has_value() != 1) {
    throw Base::FormatError("The asset \"" + asset.Key + "\" needs exactly one source.");
  }
  if (asset.Text) return *asset.Text;
  return Base::ReadFile(manifest.Folder / *asset.File);
}

}  // namespace Pack
