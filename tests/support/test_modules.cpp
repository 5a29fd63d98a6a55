/*
 * Makes signed module files from the shared objects in the build folder. ModuleFile reads an
 * image, then signs it with the private test key, whose public half TrustTestKey sets for the
 * loader.
 */
#include "support/test_modules.h"

#include "platform/base/files.h"
#include "platform/modules/module_loader.h"

namespace Testing {

void TrustTestKey() {
  Modules::SetPublicKeyFile(TIDEWELL_BUILD_DIR "/tests/support/modules/public.pem");
}

std::filesystem::path TestPrivateKeyFile() {
  return TIDEWELL_BUILD_DIR "/tests/support/modules/private.pem";
}

std::string Signed(Modules::SignedKind kind, std::string_view fileName, std::string_view contents) {
  return Modules::SignFile(kind, fileName, contents, Base::ReadFile(TestPrivateKeyFile()));
}

std::filesystem::path ModulePath(std::string_view name) {
  return TIDEWELL_BUILD_DIR "/modules/" + std::string(name) + ".so";
}

std::string ModuleImage(std::string_view name) { return Base::ReadFile(ModulePath(name)); }

std::string ModuleFile(std::string_view name) {
  // The name is signed with the contents: TestFirst.so is read, but signed as "TestFirst.dll".
  return Signed(Modules::SignedKind::Assembly, std::string(name) + ".dll", ModuleImage(name));
}

}  // namespace Testing
