#include "platform/base/enum_names.h"

namespace Base::Detail {

bool AppendEnumName(std::string& out, std::span<const EnumEntry> entries, bool isFlags,
                    std::uint64_t bits) {
  if (const auto exact = std::ranges::find(entries, bits, &EnumEntry::Bits);
      exact != entries.end()) {
    out += exact->Name;
    return true;
  }
  if (!isFlags || bits == 0) return false;

  // The largest values are taken first, so that a named combination wins over its members.
  const std::size_t start = out.size();
  for (auto entry = entries.rbegin(); entry != entries.rend() && entry->Bits != 0; ++entry) {
    if ((bits & entry->Bits) != entry->Bits) continue;
    bits &= ~entry->Bits;
    if (out.size() > start) out.insert(start, ", ");
    out.insert(start, entry->Name);
  }
  if (bits != 0) out.resize(start);
  return bits == 0;
}

}  // namespace Base::Detail
