#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/name_list.h"

// Gives an enum's values their names. Write it once, in the enum's namespace:
//
//   enum class Fruit { Apple, Pear };
//   TIDEWELL_ENUM(Fruit, Apple, Pear)
#define TIDEWELL_ENUM(Enum, ...) TIDEWELL_ENUM_TABLE(Enum, false, #__VA_ARGS__, __VA_ARGS__)

// The same for a set of flags, which also gets the bitwise operators and names for combinations.
#define TIDEWELL_FLAGS(Enum, ...)                                                            \
  TIDEWELL_ENUM_TABLE(Enum, true, #__VA_ARGS__, __VA_ARGS__)                                 \
  constexpr Enum operator|(Enum a, Enum b) { return Enum(::Base::Raw(a) | ::Base::Raw(b)); } \
  constexpr Enum operator&(Enum a, Enum b) { return Enum(::Base::Raw(a) & ::Base::Raw(b)); } \
  [[maybe_unused]] constexpr Enum operator~(Enum a) { return Enum(~::Base::Raw(a)); }        \
  [[maybe_unused]] constexpr Enum& operator|=(Enum& a, Enum b) { return a = a | b; }         \
  [[maybe_unused]] constexpr Enum& operator&=(Enum& a, Enum b) { return a = a & b; }

#define TIDEWELL_ENUM_TABLE(Enum, isFlags, names, ...)                         \
  [[maybe_unused]] constexpr auto DescribeEnum(Enum) {                         \
    using enum Enum;                                                           \
    return ::Base::Detail::EnumTable(isFlags, names, std::array{__VA_ARGS__}); \
  }

namespace Base {

template <class Enum>
constexpr std::underlying_type_t<Enum> Raw(Enum value) {
  return static_cast<std::underlying_type_t<Enum>>(value);
}

// The value's bits, zero-extended.
template <class Enum>
constexpr std::uint64_t EnumBits(Enum value) {
  return static_cast<std::make_unsigned_t<std::underlying_type_t<Enum>>>(value);
}

// Whether every bit of `flags` is set in `value`.
template <class Enum>
constexpr bool HasFlag(Enum value, Enum flags) {
  return (Raw(value) & Raw(flags)) == Raw(flags);
}

struct EnumEntry {
  std::string_view Name;
  std::uint64_t Bits = 0;
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) {
  DescribeEnum(value);
};

namespace Detail {

template <std::size_t Count>
struct EnumTable {
  template <class Enum>
  constexpr EnumTable(bool isFlags, std::string_view list, const std::array<Enum, Count>& values)
      : IsFlags(isFlags) {
    const auto names = SplitNameList<Count>(list);
    // An insertion sort, because it is stable and can run at compile time.
    for (std::size_t i = 0; i < Count; ++i) {
      Entries[i] = {names[i], EnumBits(values[i])};
      for (std::size_t j = i; j > 0 && Entries[j - 1].Bits > Entries[j].Bits; --j) {
        std::swap(Entries[j - 1], Entries[j]);
      }
    }
  }

  bool IsFlags;
  std::array<EnumEntry, Count> Entries;
};

template <NamedEnum Enum>
inline constexpr auto TableOf = DescribeEnum(Enum{});

// Appends the name for `bits`, or the names of the flags that make it up. False when there is none.
bool AppendEnumName(std::string& out, std::span<const EnumEntry> entries, bool isFlags,
                    std::uint64_t bits);

}  // namespace Detail

// The enum's named values, in ascending order of their bits.
template <NamedEnum Enum>
constexpr std::span<const EnumEntry> EnumEntries() {
  return Detail::TableOf<Enum>.Entries;
}

// Appends the value's name; for a combination of flags their names, as in "Red, Blue"; and for a
// value without a name its number.
template <class Enum>
void AppendEnumName(std::string& out, Enum value) {
  if constexpr (NamedEnum<Enum>) {
    const auto& table = Detail::TableOf<Enum>;
    if (Detail::AppendEnumName(out, table.Entries, table.IsFlags, EnumBits(value))) return;
  }
  out += std::to_string(Raw(value));
}

template <class Enum>
std::string EnumName(Enum value) {
  std::string name;
  AppendEnumName(name, value);
  return name;
}

}  // namespace Base
