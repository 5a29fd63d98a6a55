#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace Base {

// Splits a macro's stringised arguments, "A, B, C", into the names.
template <std::size_t Count>
constexpr std::array<std::string_view, Count> SplitNameList(std::string_view list) {
  std::array<std::string_view, Count> names;
  for (std::string_view& name : names) {
    list.remove_prefix(list.find_first_not_of(", "));
    name = list.substr(0, std::min(list.find_first_of(", "), list.size()));
    list.remove_prefix(name.size());
  }
  return names;
}

}  // namespace Base
