#include "pack/manifest.h"

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/modules/module_loader.h"
#include "platform/modules/signed_file.h"

namespace Pack {
namespace {

using Modules::SignedKind;

std::string Signed(const Manifest& manifest, SignedKind kind, std::string_view key,
                   std::string_view contents) {
  if (manifest.SigningKey.empty()) throw Base::FormatError("The manifest names no signing key.");
  return Modules::SignFile(kind, key, contents,
                           Base::ReadFile(manifest.Folder / manifest.SigningKey));
}

std::string FetchBytes(const Manifest& manifest, Asset& asset) {
  if (asset.Text.has_value() + asset.File.has_value() + asset.Module.has_value() != 1) {
    throw Base::FormatError("The asset \"" + asset.Key + "\" needs exactly one source.");
  }
  if (asset.Text) return std::move(*asset.Text);
  if (asset.File) return Base::ReadFile(manifest.Folder / *asset.File);
  return Signed(manifest, SignedKind::Assembly, asset.Key,
                Base::ReadFile(manifest.Folder / *asset.Module));
}

// The packer runs on the same library as the application, so its assemblies are the application's.
void AddMetadata(const Manifest& manifest, Bundle& bundle) {
  for (const Reflection::Assembly* assembly : Reflection::Assembly::All()) {
    if (!assembly->IsBuiltIn()) continue;
    const std::string key = assembly->Name() + std::string(Modules::AssemblyExtension);
    bundle.Assets.push_back(
        {.Key = key,
         .Text = Signed(manifest, SignedKind::Metadata, key, Modules::MetadataOf(*assembly))});
  }
}

}  // namespace

Manifest Manifest::Read(const std::filesystem::path& file) {
  auto manifest = Base::FromJsonText<Manifest>(Base::ReadFile(file));
  manifest.Folder = file.parent_path();
  return manifest;
}

Bundle FetchAssets(const Manifest& manifest, Bundle bundle) {
  for (Asset& asset : bundle.Assets) asset.Text = FetchBytes(manifest, asset);
  if (bundle.Metadata) AddMetadata(manifest, bundle);
  return bundle;
}

}  // namespace Pack
