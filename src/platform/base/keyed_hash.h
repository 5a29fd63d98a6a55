#pragma once

#include <cstdint>
#include <string_view>

namespace Base {

// A hash of text that comes from outside, keyed with a secret drawn at random when the process
// starts, so that nobody who chooses the text can choose the hashes: a table keyed by it keeps its
// speed whatever keys it is given. The same text hashes the same within one process only. Safe
// from any thread. Raises a std::runtime_error when the system has no random source.
std::uint64_t KeyedHash(std::string_view text);

}  // namespace Base
