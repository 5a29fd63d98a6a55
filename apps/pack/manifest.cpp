#include "pack/manifest.h"

#include <algorithm>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/engine/object.h"
#include "platform/modules/module_loader.h"
#include "platform/modules/signed_file.h"

namespace Pack {
namespace {

namespace fs = std::filesystem;
using Modules::SignedKind;

// What the build writes beside the modules that it makes: see cmake/assemblies.cmake.
struct BuiltModule {
  std::string File;
  std::string Name;
  std::vector<std::string> Sources;
  TIDEWELL_JSON_RECORD(File, Name, Sources)
};

struct BuiltModules {
  static constexpr std::string_view FileName = "modules.json";
  std::vector<BuiltModule> Modules;
  TIDEWELL_JSON_RECORD(Modules)
};

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Holds a module against what its build says, when it comes from a build of ours: that build must
// still make it, from no source newer than itself, under the name that its key gives.
void CheckBuilt(const fs::path& module, std::string_view key) {
  const fs::path listing = module.parent_path() / BuiltModules::FileName;
  if (!fs::exists(listing)) return;
  const auto built = Base::FromJsonText<BuiltModules>(Base::ReadFile(listing));
  const std::string file = module.filename().string();
  const auto found = std::ranges::find(built.Modules, file, &BuiltModule::File);
  if (found == built.Modules.end()) {
    throw Base::FormatError("The build does not make the module " + Quoted(module) +
                            ", and the file is left from an earlier one. Add the folder of its "
                            "tidewell_add_module to the build, with add_subdirectory.");
  }
  const std::string expectedKey = found->Name + std::string(Modules::AssemblyExtension);
  if (key != expectedKey) {
    throw Base::FormatError("The module " + Quoted(module) + " is built as the assembly \"" +
                            found->Name + "\", so its key must be \"" + expectedKey + "\", not \"" +
                            std::string(key) +
                            "\". Give tidewell_add_module the NAME that the key names.");
  }
  const fs::file_time_type madeAt = fs::last_write_time(module);
  for (const std::string& source : found->Sources) {
    std::error_code error;
    if (fs::last_write_time(source, error) > madeAt && !error) {
      throw Base::FormatError("The module " + Quoted(module) + " is older than its source " +
                              Quoted(source) + ". Build it again.");
    }
  }
}

std::string Signed(const Manifest& manifest, SignedKind kind, std::string_view key,
                   std::string_view contents) {
  if (manifest.SigningKey.empty()) throw Base::FormatError("The manifest names no signing key.");
  return Modules::SignFile(kind, key, contents,
                           Base::ReadFile(manifest.Folder / manifest.SigningKey));
}

// A template or a scene, and a file named as JSON, must be JSON that parses. A template or scene
// also has to be an object.
void CheckJson(const Asset& asset, std::string_view bytes, const fs::path& file) {
  const bool isTemplate = asset.Type == "NodeTemplate" || asset.Type == "Scene";
  if (!isTemplate && !(asset.File && asset.File->ends_with(".json"))) return;
  try {
    if (!Base::ParseJson(bytes).is_object() && isTemplate) {
      throw Base::JsonError("JSON error: expected an object at the top level.");
    }
  } catch (const Base::JsonError& error) {
    const std::string where = asset.File ? Quoted(file) : "The asset \"" + asset.Key + "\"";
    throw Base::FormatError(where + ": " + error.what());
  }
}

// The application decodes a texture with the same decoder and budget, and loads no module that is
// not signed, so what it would refuse is refused here, before anything is published.
void CheckLoadable(const Asset& asset, std::string_view bytes, const fs::path& file) {
  if (asset.File && bytes.starts_with("\x7f"
                                      "ELF")) {
    throw Base::FormatError(Quoted(file) + R"( is a module. Give it as "Module", which signs it, )"
                                           R"(not as "File".)");
  }
  // Its errors name the file, or the key of a Text.
  if (asset.Type == "Texture")
    Engine::Texture::FromPng(asset.File ? file.string() : asset.Key, bytes);
}

std::string FetchBytes(const Manifest& manifest, Asset& asset, bool refusesUnloadable) {
  if (asset.Text.has_value() + asset.File.has_value() + asset.Module.has_value() != 1) {
    throw Base::FormatError("The asset \"" + asset.Key + "\" needs exactly one source.");
  }
  if (asset.Module) {
    const fs::path module = manifest.Folder / *asset.Module;
    std::string bytes = Base::ReadFile(module);
    CheckBuilt(module, asset.Key);
    return Signed(manifest, SignedKind::Assembly, asset.Key, bytes);
  }
  const fs::path file = asset.File ? manifest.Folder / *asset.File : fs::path();
  std::string bytes = asset.Text ? std::move(*asset.Text) : Base::ReadFile(file);
  CheckJson(asset, bytes, file);
  if (refusesUnloadable) CheckLoadable(asset, bytes, file);
  return bytes;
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
  Manifest manifest;
  try {
    manifest = Base::FromJsonText<Manifest>(Base::ReadFile(file));
  } catch (const Base::JsonError& error) {
    throw Base::FormatError(Quoted(file) + ": " + error.what());
  }
  manifest.Folder = file.parent_path();
  return manifest;
}

Bundle FetchAssets(const Manifest& manifest, Bundle bundle, bool refusesUnloadable) {
  for (Asset& asset : bundle.Assets) asset.Text = FetchBytes(manifest, asset, refusesUnloadable);
  if (bundle.Metadata) AddMetadata(manifest, bundle);
  return bundle;
}

}  // namespace Pack
