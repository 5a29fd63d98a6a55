#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/strings.h"

// Operations on any enum that was declared with TIDEWELL_ENUM or TIDEWELL_FLAGS. Names are matched
// without regard to case. The look-ups allocate nothing, and all are safe from any thread.
namespace Vell::Utils {

// Index for index, in ascending order of the values' bits. A value of 64 bits is given as its hash
// code: its two halves xor-ed.
struct NamesAndValues {
  std::span<const std::string_view> Names;
  std::span<const int> Values;
};

// Between an enum value and its low 32 bits.
template <class T>
struct EnumReinterpreter {
  static constexpr int AsInt(T enumt) { return static_cast<int>(Base::EnumBits(enumt)); }
  static constexpr T AsEnum(int value) { return static_cast<T>(static_cast<std::uint32_t>(value)); }
};

// The tables are made at compile time.
class EnumNameValueCache {
 public:
  template <Base::NamedEnum T>
  static constexpr NamesAndValues GetNamesAndValues() {
    return {Table<T>.Names, Table<T>.Values};
  }

  template <Base::NamedEnum T>
  static constexpr std::span<const std::string_view> GetNames() {
    return Table<T>.Names;
  }

  template <Base::NamedEnum T>
  static constexpr std::span<const int> GetValues() {
    return Table<T>.Values;
  }

  // The zero value for an index outside the table.
  template <Base::NamedEnum T>
  static constexpr T GetValueAtIndex(int index) {
    constexpr auto Entries = Base::EnumEntries<T>();
    return index >= 0 && index < std::ssize(Entries) ? static_cast<T>(Entries[index].Bits) : T{};
  }

 private:
  template <class T, std::size_t Count = Base::EnumEntries<T>().size()>
  struct Columns {
    constexpr Columns() {
      for (std::size_t i = 0; i < Count; ++i) {
        Names[i] = Base::EnumEntries<T>()[i].Name;
        Values[i] = HashCode(Base::Raw(GetValueAtIndex<T>(i)));
      }
    }

    std::array<std::string_view, Count> Names;
    std::array<int, Count> Values;
  };

  template <class T>
  static constexpr Columns<T> Table{};

  // The value itself, or for one of 64 bits its two halves xor-ed.
  static constexpr int HashCode(std::integral auto value) {
    if constexpr (sizeof value > sizeof(int)) {
      return static_cast<int>(value) ^ static_cast<int>(value >> 32);
    } else {
      return static_cast<int>(value);
    }
  }
};

class EnumUtil {
 public:
  template <class T>
  static constexpr bool IsEnum() {
    return std::is_enum_v<T>;
  }

  template <Base::NamedEnum T>
  static constexpr std::span<const std::string_view> GetNames() {
    return EnumNameValueCache::GetNames<T>();
  }

  template <Base::NamedEnum T>
  static constexpr std::span<const int> GetValues() {
    return EnumNameValueCache::GetValues<T>();
  }

  template <Base::NamedEnum T>
  static std::vector<T> GetValuesAsList() {
    std::vector<T> values;
    for (const Base::EnumEntry& entry : Base::EnumEntries<T>()) {
      values.push_back(static_cast<T>(entry.Bits));
    }
    return values;
  }

  template <Base::NamedEnum T>
  static std::string GetNamesForDisplay(std::string_view separator = ", ") {
    return Base::Join(GetNames<T>(), separator);
  }

  // The name is `nameLength` bytes from `nameOffset`, or with a negative length all that follow. A
  // range outside the text names nothing.
  template <Base::NamedEnum T>
  static bool IsDefined(std::string_view constantName, int nameOffset = 0, int nameLength = -1) {
    return IndexOf(Base::EnumEntries<T>(), constantName, nameOffset, nameLength) >= 0;
  }

  template <Base::NamedEnum T>
  static bool TryParse(std::string_view constantName, T& result, T defaultValue = T{}) {
    const int index = IndexOf(Base::EnumEntries<T>(), constantName);
    result = index >= 0 ? EnumNameValueCache::GetValueAtIndex<T>(index) : defaultValue;
    return index >= 0;
  }

  // An unknown name gives the default, or the zero value.
  template <Base::NamedEnum T>
  static T Parse(std::string_view constantName, T defaultValue = T{}) {
    T result;
    TryParse(constantName, result, defaultValue);
    return result;
  }
  template <Base::NamedEnum T>
  static T Parse(std::string_view constantName, int nameOffset, int nameLength = -1) {
    return EnumNameValueCache::GetValueAtIndex<T>(
        IndexOf(Base::EnumEntries<T>(), constantName, nameOffset, nameLength));
  }

  // Nothing for a value without a name of its own, such as a combination of flags.
  template <Base::NamedEnum T>
  static constexpr std::optional<std::string_view> ToString(T value) {
    constexpr auto Entries = Base::EnumEntries<T>();
    const auto found = std::ranges::find(Entries, Base::EnumBits(value), &Base::EnumEntry::Bits);
    return found == Entries.end() ? std::nullopt : std::optional(found->Name);
  }

  // The names of all the non-zero values that lie within this one, as in "Red|Blue".
  template <Base::NamedEnum T>
  static std::string FromBitFieldEnumVal(T value) {
    std::vector<std::string_view> names;
    for (const T flag : GetValuesAsList<T>()) {
      if (flag != T{} && Base::HasFlag(value, flag)) names.push_back(*ToString(flag));
    }
    return Base::Join(names, "|");
  }

  // The values whose text is one of the names, together. Other names are skipped, and so is an
  // alias, which is not the text of its value.
  template <Base::NamedEnum T, class Names = std::initializer_list<std::string_view>>
  static T ToBitFieldEnum(const Names& keyNames) {
    std::uint64_t bits = 0;
    for (const std::string_view name : keyNames) {
      const int index = IndexOf(Base::EnumEntries<T>(), name);
      if (index >= 0 && IsTextOfItsValue(Base::EnumEntries<T>(), index)) {
        bits |= Base::EnumEntries<T>()[index].Bits;
      }
    }
    return static_cast<T>(bits);
  }

  template <class T>
  static bool Contains(const std::vector<T>& list, T t) {
    return std::ranges::find(list, t) != list.end();
  }

 private:
  // -1 when there is no such name.
  static int IndexOf(std::span<const Base::EnumEntry> entries, std::string_view constantName,
                     int nameOffset = 0, int nameLength = -1);

  // Whether the entry's name is the one that its value is shown by: the first of that value.
  static bool IsTextOfItsValue(std::span<const Base::EnumEntry> entries, int index) {
    return index == 0 || entries[index - 1].Bits != entries[index].Bits;
  }
};

}  // namespace Vell::Utils
