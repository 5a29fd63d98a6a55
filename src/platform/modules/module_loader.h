#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/digest.h"
#include "platform/base/enum_names.h"
#include "platform/reflection/assembly.h"

// Loads the game logic. An assembly's file name is its name followed by ".dll", and its file is a
// signed native shared object.
namespace Modules {

inline constexpr std::string_view AssemblyExtension = ".dll";

// The key that every signature is checked against. The file is read at each check, and one that
// cannot be read raises its error from there.
void SetPublicKeyFile(std::filesystem::path file);

// An assembly whose signature has been checked. There is no other way to one that can be loaded.
class VerifiedAssembly {
 public:
  // Raises an ApplicationError, naming the file and the key's file, when the signature does not
  // hold. Safe from any thread.
  VerifiedAssembly(std::string_view fileName, std::string_view file);

  // Links it against the application and the modules loaded before it, and enters it, with its
  // types and attributes, into the reflection registry for good. Loading the same bytes again does
  // nothing. Raises an ApplicationError when it cannot be linked or its name is taken. Main thread
  // only.
  const Reflection::Assembly& Load() const;

 private:
  std::string _fileName;
  std::string _image;
  Base::Sha256::Digest _digest;
};

enum class HomologousImageMode {
  Consistent,  // The listing is exactly what the running assembly exports.
  SuperSet,    // It may list more.
};
TIDEWELL_ENUM(HomologousImageMode, Consistent, SuperSet)

enum class LoadImageErrorCode {
  OK,
  BAD_IMAGE,                             // Not signed, not a listing, or not of this application.
  NOT_IMPLEMENT,                         // A listing in another version of the format.
  AOT_ASSEMBLY_NOT_FIND,                 // There is no such assembly.
  HOMOLOGOUS_ONLY_SUPPORT_AOT_ASSEMBLY,  // The assembly is a loaded module.
  HOMOLOGOUS_ASSEMBLY_HAS_LOADED,        // Another listing was accepted for it before.
  INVALID_HOMOLOGOUS_MODE,
  PDB_BAD_FILE,  // Reserved: a listing has no debug information.
};
TIDEWELL_ENUM(LoadImageErrorCode, OK, BAD_IMAGE, NOT_IMPLEMENT, AOT_ASSEMBLY_NOT_FIND,
              HOMOLOGOUS_ONLY_SUPPORT_AOT_ASSEMBLY, HOMOLOGOUS_ASSEMBLY_HAS_LOADED,
              INVALID_HOMOLOGOUS_MODE, PDB_BAD_FILE)

// The supplementary metadata of a built-in assembly, to be signed: a listing of what it exports.
std::string MetadataOf(const Reflection::Assembly& assembly);

// Holds signed metadata against the running application, to find game logic that was built for
// another before any of it runs. Giving the same again is OK. Main thread only.
LoadImageErrorCode LoadMetadataForAOTAssembly(std::string_view fileName, std::string_view file,
                                              HomologousImageMode mode);

// Why the file does not count as signed metadata of that name, in words that name it and the key's
// file, or nothing when its signature holds. It tells a BAD_IMAGE for the key from one for another
// application. Safe from any thread.
std::optional<std::string> MetadataSignatureFault(std::string_view fileName, std::string_view file);

}  // namespace Modules
