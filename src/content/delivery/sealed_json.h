#pragma once

#include <string>
#include <string_view>

// JSON objects that are stored on the device carry a checksum as their first member, because damage
// inside a string would leave them well-formed. Safe from any thread.
namespace Vantory {

// The text of an object that is not empty, with the checksum added.
std::string Seal(std::string_view json);

// Raises a FormatError when the text has a checksum and does not match it.
void CheckSeal(std::string_view json);

}  // namespace Vantory
