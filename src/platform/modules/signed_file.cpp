/*
 * Puts a signature in front of some contents and takes it off again after checking it. Signing and
 * opening build the signed message with the same function, so a change to it makes files signed
 * before fail to open.
 */
#include "platform/modules/signed_file.h"

#include "platform/base/signature.h"

namespace Modules {
namespace {

// The zero byte marks where the name ends. Without it, name "a" with contents "bc" would give the
// same message as "ab" with "c".
std::string Message(SignedKind kind, std::string_view fileName, std::string_view contents) {
  std::string message = kind == SignedKind::Assembly ? "tidewell assembly " : "tidewell metadata ";
  return message.append(fileName).append(1, '\0').append(contents);
}

}  // namespace

std::string SignFile(SignedKind kind, std::string_view fileName, std::string_view contents,
                     std::string_view privateKey) {
  return Base::Sign(Message(kind, fileName, contents), privateKey).append(contents);
}

std::optional<std::string_view> OpenSignedFile(SignedKind kind, std::string_view fileName,
                                               std::string_view file, std::string_view publicKey) {
  // Too short to hold a signature, and substr below would throw. A file of exactly that size goes
  // on, with empty contents.
  if (file.size() < Base::SignatureSize) return std::nullopt;
  const std::string_view signature = file.substr(0, Base::SignatureSize);
  const std::string_view contents = file.substr(Base::SignatureSize);
  if (!Base::IsSignedBy(Message(kind, fileName, contents), signature, publicKey)) {
    return std::nullopt;
  }
  // A view into the caller's file, not a copy.
  return contents;
}

}  // namespace Modules
