/*
 * Signs and verifies through OpenSSL's EVP interface. Both paths parse their key with ReadKey,
 * which admits Ed25519 alone, and hold keys and contexts in owning pointers that free them on a
 * throw too. A signature that cannot be made raises, whereas one that does not verify is just
 * false.
 */
#include "platform/base/signature.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "platform/base/errors.h"

namespace Base {
namespace {

using Key = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;
using Context = std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)>;

Key ReadKey(std::string_view pem, decltype(&PEM_read_bio_PUBKEY) read) {
  const std::unique_ptr<BIO, int (*)(BIO*)> source(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  // Without a callback OpenSSL would ask for an encrypted key's password on the terminal; -1 makes
  // the parse fail instead, which ends in the FormatError below.
  const auto noPassword = [](char*, int, int, void*) { return -1; };
  Key key(source ? read(source.get(), nullptr, noPassword, nullptr) : nullptr, &EVP_PKEY_free);
  // A failed parse leaves entries in the thread's error queue, which later OpenSSL calls could
  // take for their own.
  ERR_clear_error();
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
    throw FormatError("The key is not an Ed25519 key in PEM form.");
  }
  return key;
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string Sign(std::string_view message, std::string_view privateKey) {
  const Key key = ReadKey(privateKey, &PEM_read_bio_PrivateKey);
  const Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char signature[SignatureSize];
  std::size_t size = SignatureSize;
  // Ed25519 does its own hashing, so the digest is null and the message goes in whole. The size
  // enters as the buffer's capacity and returns as the length written.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), signature, &size, Bytes(message), message.size()) != 1) {
    throw ApplicationError("The signature could not be made.");
  }
  return std::string(signature, signature + size);
}

bool IsSignedBy(std::string_view message, std::string_view signature, std::string_view publicKey) {
  const Key key = ReadKey(publicKey, &PEM_read_bio_PUBKEY);
  const Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  const bool isSigned =
      context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestVerify(context.get(), Bytes(signature), signature.size(), Bytes(message),
                       message.size()) == 1;
  ERR_clear_error();
  return isSigned;
}

}  // namespace Base
