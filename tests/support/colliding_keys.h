#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

// `count` distinct keys of 16 bytes, found on several threads, each taken from `alphabet`, which
// all have one hash under the unseeded std::hash<std::string_view> of libstdc++, as anyone can make
// them: its mixing of each 8 bytes can be undone, so the second half of a key can be chosen to
// bring any first half to one state. Under another standard library they are just distinct keys.
std::vector<std::string> KeysOfOneStdHash(std::size_t count, std::string_view alphabet);

// The hash that libstdc++ gives those keys, to check them by.
std::size_t LibstdcxxHash(std::string_view key);

// Letters, digits and the other characters that a URL's path and a file's name take as they are.
inline constexpr std::string_view NameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_~!$&'()*+,;=@";

}  // namespace Testing
