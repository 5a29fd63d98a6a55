#pragma once

#include <optional>
#include <string>
#include <string_view>

// A signed file is a 64-byte Ed25519 signature followed by the contents. The signature also covers
// the file's kind and name, so that no signed file can stand in for another.
namespace Modules {

enum class SignedKind { Assembly, Metadata };

std::string SignFile(SignedKind kind, std::string_view fileName, std::string_view contents,
                     std::string_view privateKey);

// The contents, or nothing when the signature does not hold.
std::optional<std::string_view> OpenSignedFile(SignedKind kind, std::string_view fileName,
                                               std::string_view file, std::string_view publicKey);

}  // namespace Modules
