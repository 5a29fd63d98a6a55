#include "text/utils/enum_util.h"

#include "platform/base/unicode.h"

namespace Vell::Utils {

int EnumUtil::IndexOf(std::span<const Base::EnumEntry> entries, std::string_view constantName,
                      int nameOffset, int nameLength) {
  if (nameOffset < 0 || nameOffset > std::ssize(constantName)) return -1;
  std::string_view name = constantName.substr(nameOffset);
  if (nameLength > std::ssize(name)) return -1;
  if (nameLength >= 0) name = name.substr(0, nameLength);

  const auto found = std::ranges::find_if(entries, [name](const Base::EnumEntry& entry) {
    return entry.Name.size() == name.size() && Base::EqualsIgnoreCase(entry.Name, name);
  });
  return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

}  // namespace Vell::Utils
