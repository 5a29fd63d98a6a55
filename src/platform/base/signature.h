#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Ed25519 signatures. Keys are PEM text; one that is not such a key raises a FormatError. Safe from
// any thread.
namespace Base {

inline constexpr std::size_t SignatureSize = 64;

std::string Sign(std::string_view message, std::string_view privateKey);

bool IsSignedBy(std::string_view message, std::string_view signature, std::string_view publicKey);

}  // namespace Base
