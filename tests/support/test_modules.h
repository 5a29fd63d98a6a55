#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/modules/signed_file.h"

// The modules "TestFirst" and "TestSecond", which needs the first, and a key pair for them.
namespace Testing {

void TrustTestKey();

// The private half of the test key pair, which no deployed application trusts.
std::filesystem::path TestPrivateKeyFile();

std::string Signed(Modules::SignedKind kind, std::string_view fileName, std::string_view contents);

// The module's shared object, where the build makes it, its bytes, and its signed file.
std::filesystem::path ModulePath(std::string_view name);
std::string ModuleImage(std::string_view name);
std::string ModuleFile(std::string_view name);

}  // namespace Testing
