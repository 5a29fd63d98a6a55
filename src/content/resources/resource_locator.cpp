#include "content/resources/resource_locator.h"

namespace Vantory {

void LocationMap::Add(const std::string& key, LocationPtr location) {
  _locations[key].push_back(std::move(location));
}

std::vector<std::string_view> LocationMap::Keys() const {
  std::vector<std::string_view> keys;
  for (const auto& [key, locations] : _locations) keys.push_back(key);
  return keys;
}

LocationList LocationMap::Locate(std::string_view key, const Reflection::Type* type) const {
  const auto found = _locations.find(key);
  if (found == _locations.end()) return {};
  LocationList matching = found->second;
  std::erase_if(matching, [type](const auto& location) { return !location->IsOfType(type); });
  return matching;
}

LocationList LocationMap::AllDependencies() const {
  LocationList all;
  for (const auto& [key, locations] : _locations) {
    all.insert(all.end(), locations.begin(), locations.end());
  }
  return DistinctDependencies(all);
}

}  // namespace Vantory
