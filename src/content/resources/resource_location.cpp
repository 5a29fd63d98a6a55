/*
 * Describes resources by address, type and dependencies, tells listeners when a priority changes,
 * and merges the dependency lists of several locations.
 */
#include "content/resources/resource_location.h"

#include <unordered_set>
#include <utility>

#include "content/resources/runtime_properties.h"
#include "platform/base/errors.h"

namespace Vantory {

ResourceLocation::ResourceLocation(std::string primaryKey, std::string internalId,
                                   std::string providerId, const Reflection::Type& resourceType,
                                   LocationList dependencies, std::shared_ptr<ILocationData> data)
    : _primaryKey(std::move(primaryKey)),
      _internalId(std::move(internalId)),
      _providerId(std::move(providerId)),
      _resourceType(resourceType),
      _dependencies(std::move(dependencies)),
      _data(std::move(data)) {}

std::string ResourceLocation::ResolvedId() const { return RuntimeProperties::Resolve(_internalId); }

bool ResourceLocation::IsOfType(const Reflection::Type* type) const {
  // The requested type must be the same or a base: a texture's location passes for Engine::Object,
  // but not the other way round.
  return !type || type->IsAssignableFrom(_resourceType);
}

void ResourceLocation::SetPriority(ResourcePriority priority) {
  // Stored before the event, so handlers that read Priority see the new value. Setting Low on a
  // new location raises nothing.
  const ResourcePriority previous = std::exchange(_priority, priority);
  if (previous != priority) _onPriorityChanged.Raise(*this, previous, priority);
}

LocationList DistinctDependencies(const LocationList& locations) {
  LocationList distinct;
  std::unordered_set<const ResourceLocation*> seen;
  for (const LocationPtr& location : locations) {
    if (!location) throw Base::NullReferenceError("The list holds a null location.");
    for (const LocationPtr& dependency : location->Dependencies()) {
      // Compares addresses, so two locations with equal ids both stay. Lists A, B and B, C give A,
      // B, C; dependencies of dependencies aren't followed.
      if (seen.insert(dependency.get()).second) distinct.push_back(dependency);
    }
  }
  return distinct;
}

}  // namespace Vantory
