/*
 * Puts a SHA-256 checksum in front of an object's members and compares it again on reading.
 */
#include "content/delivery/sealed_json.h"

#include "platform/base/digest.h"
#include "platform/base/errors.h"

namespace Vantory {
namespace {

constexpr std::string_view Opening = R"({"Checksum":")";

std::string HeadFor(std::string_view members) {
  return std::string(Opening) + Base::ToHex(Base::Sha256::Of(members)) + "\",";
}

}  // namespace

std::string Seal(std::string_view json) {
  // Drops the opening brace, which the head brings back: {"A":1} is hashed as "A":1} and stored
  // behind the checksum and a comma.
  const std::string_view members = json.substr(1);
  return HeadFor(members).append(members);
}

void CheckSeal(std::string_view json) {
  if (!json.starts_with(Opening)) return;
  // Hex digits contain no comma, so the first one ends the head. Without a comma, npos + 1 wraps
  // to 0, and the empty head fails the comparison.
  const std::size_t headSize = json.find(',') + 1;
  if (json.substr(0, headSize) != HeadFor(json.substr(headSize))) {
    throw Base::FormatError("The file does not match its checksum.");
  }
}

}  // namespace Vantory
