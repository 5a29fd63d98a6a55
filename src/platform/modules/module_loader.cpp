/*
 * Checks signed files, links assemblies into the process from memory, and compares signed export
 * listings with the built-in assemblies. Both routes start in Open, which reads the public key's
 * file anew, so SetPublicKeyFile must come before the first check. What was accepted is remembered
 * by digest in one shared state, which makes a repeat harmless and a different file of the same
 * name an error. That state has no lock, so the key's file must not be changed while another
 * thread checks a signature.
 */
#include "platform/modules/module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/immortal.h"
#include "platform/base/scope_exit.h"
#include "platform/base/strings.h"
#include "platform/modules/signed_file.h"

namespace Modules {
namespace {

// The part of the header that holds for every version. A file starting with "tidewell-exports 2"
// matches this but not the full header, and so counts as another format rather than a bad image.
constexpr std::string_view ListingMark = "tidewell-exports ";
constexpr std::string_view ListingHeader = "tidewell-exports 1\n";

// Both maps go by assembly name without the extension: one holds the digests of linked images, the
// other those of accepted listings, taken without their header.
struct State {
  std::filesystem::path PublicKeyFile;
  Base::StringMap<Base::Sha256::Digest> Modules;
  Base::StringMap<Base::Sha256::Digest> Listings;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

// The result is a view into the given file and is valid only as long as that is.
std::optional<std::string_view> Open(SignedKind kind, std::string_view fileName,
                                     std::string_view file) {
  return OpenSignedFile(kind, fileName, file, Base::ReadFile(TheState().PublicKeyFile));
}

// "Game.dll" becomes "Game"; a name without the extension stays as it is.
std::string_view AssemblyName(std::string_view fileName) {
  if (fileName.ends_with(AssemblyExtension)) fileName.remove_suffix(AssemblyExtension.size());
  return fileName;
}

// Names the key's file, which is what a publisher can check the signing key against.
std::string NotSignedByTheKey() {
  return "it is not signed by the key in " + TheState().PublicKeyFile.filename().string() + ".";
}

[[noreturn]] void ThrowCannotLoad(std::string_view fileName, std::string_view reason) {
  throw Base::ApplicationError(Base::Format("Could not load {0}: {1}", fileName, reason));
}

void LinkFromMemory(const std::string& fileName, std::string_view image) {
  // Reads errno, so it must directly follow the system call that it judges.
  const auto check = [&](bool succeeded) {
    if (!succeeded) ThrowCannotLoad(fileName, std::generic_category().message(errno));
  };
  // Without MFD_ALLOW_SEALING the seals below would be refused. MFD_CLOEXEC keeps the descriptor
  // from programs that this process starts.
  const int descriptor = ::memfd_create(fileName.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
  check(descriptor >= 0);
  // The dynamic loader knows a library by its path. Were the descriptor closed after a success, the
  // next module would get the same number, hence the same path, and be taken for this one.
  bool isLinked = false;
  const Base::ScopeExit closeOnFailure([&] {
    if (!isLinked) ::close(descriptor);
  });

  // A write may take only part of the bytes, so the rest is offered again; the macro repeats a
  // call that a signal interrupted.
  while (!image.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(::write(descriptor, image.data(), image.size()));
    check(count > 0);
    image.remove_prefix(count);
  }
  // From here on the contents can be neither written nor resized, so what the loader maps is what
  // was copied in.
  check(::fcntl(descriptor, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK) == 0);

  const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
  // RTLD_NOW makes a missing symbol fail here instead of at its first call. RTLD_GLOBAL lets
  // modules loaded later bind to the symbols of this one. The module's static initialisers, and
  // with them its type descriptions, run inside this call.
  isLinked = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL) != nullptr;
  // The loader's message starts with the descriptor's path, which would tell a reader nothing; the
  // file's name takes its place.
  if (!isLinked) ThrowCannotLoad(fileName, Base::ReplaceAll(::dlerror(), path + ": ", ""));
}

// Whether each exported line is also listed, in whatever order. Listing a, b and c covers exports
// a and b, but not the other way round. Both sides are sorted because std::ranges::includes
// requires it.
bool Covers(std::string_view listed, std::string_view exported) {
  std::vector<std::string_view> have = Base::Split(listed, '\n');
  std::vector<std::string_view> need = Base::Split(exported, '\n');
  std::ranges::sort(have);
  std::ranges::sort(need);
  return std::ranges::includes(have, need);
}

}  // namespace

void SetPublicKeyFile(std::filesystem::path file) { TheState().PublicKeyFile = std::move(file); }

VerifiedAssembly::VerifiedAssembly(std::string_view fileName, std::string_view file)
    : _fileName(fileName) {
  const auto image = Open(SignedKind::Assembly, fileName, file);
  if (!image) ThrowCannotLoad(fileName, NotSignedByTheKey());
  // Copies the contents, since the view points into the caller's file, which may be gone by the
  // time of Load.
  _image = *image;
  _digest = Base::Sha256::Of(_image);
}

const Reflection::Assembly& VerifiedAssembly::Load() const {
  const std::string_view name = AssemblyName(_fileName);
  // A built-in assembly has no entry among the modules, so a file that bears its name is refused
  // as well. The same name with the same digest returns the assembly already there, without
  // linking twice.
  if (const Reflection::Assembly* known = Reflection::Assembly::Find(name)) {
    const auto loaded = TheState().Modules.find(name);
    if (loaded != TheState().Modules.end() && loaded->second == _digest) return *known;
    ThrowCannotLoad(_fileName, "another assembly of that name is already loaded.");
  }
  LinkFromMemory(_fileName, _image);
  // Recorded only after linking has succeeded. Register then finds the assembly that the module's
  // own descriptions entered, or makes one if it described nothing.
  TheState().Modules.emplace(name, _digest);
  return Reflection::Assembly::Register(name);
}

// Must keep the layout that LoadMetadataForAOTAssembly takes apart: the header, then the exports
// unchanged.
std::string MetadataOf(const Reflection::Assembly& assembly) {
  return std::string(ListingHeader).append(assembly.Exports());
}

std::optional<std::string> MetadataSignatureFault(std::string_view fileName,
                                                  std::string_view file) {
  if (Open(SignedKind::Metadata, fileName, file)) return std::nullopt;
  return Base::Format("Could not load the metadata {0}: {1}", fileName, NotSignedByTheKey());
}

LoadImageErrorCode LoadMetadataForAOTAssembly(std::string_view fileName, std::string_view file,
                                              HomologousImageMode mode) {
  using enum LoadImageErrorCode;
  const bool mustBeEqual = mode == HomologousImageMode::Consistent;
  // An enum can hold a number that is neither of its names; such a mode is turned away before any
  // file is read.
  if (!mustBeEqual && mode != HomologousImageMode::SuperSet) return INVALID_HOMOLOGOUS_MODE;

  const auto listing = Open(SignedKind::Metadata, fileName, file);
  // The signature comes first, so nothing in an unsigned file is interpreted.
  if (!listing || !listing->starts_with(ListingMark)) return BAD_IMAGE;
  if (!listing->starts_with(ListingHeader)) return NOT_IMPLEMENT;

  const Reflection::Assembly* assembly = Reflection::Assembly::Find(AssemblyName(fileName));
  if (!assembly) return AOT_ASSEMBLY_NOT_FIND;
  if (!assembly->IsBuiltIn()) return HOMOLOGOUS_ONLY_SUPPORT_AOT_ASSEMBLY;

  const std::string_view listed = listing->substr(ListingHeader.size());
  // Consistent compares the bytes, so even another order of the same lines fails. SuperSet
  // compares line by line and accepts extras.
  if (mustBeEqual ? listed != assembly->Exports() : !Covers(listed, assembly->Exports())) {
    return BAD_IMAGE;
  }

  const Base::Sha256::Digest digest = Base::Sha256::Of(listed);
  // try_emplace leaves an existing entry alone, so the first accepted listing stays the reference.
  // Giving it again matches and is OK; a different one is refused, even if it covers the exports
  // too.
  const auto accepted = TheState().Listings.try_emplace(assembly->Name(), digest).first;
  return accepted->second == digest ? OK : HOMOLOGOUS_ASSEMBLY_HAS_LOADED;
}

}  // namespace Modules
