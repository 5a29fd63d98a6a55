#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/resources/resource_priority.h"
#include "platform/base/event.h"
#include "platform/reflection/type.h"

namespace Vantory {

class ResourceLocation;

// Two locations are equal when they are the same object.
using LocationPtr = std::shared_ptr<ResourceLocation>;
using LocationList = std::vector<LocationPtr>;

// What a catalog says about a location beyond where it is.
class ILocationData {
 public:
  virtual ~ILocationData() = default;
};

// Where one resource is, which provider loads it, and what that needs first. Main thread only.
class ResourceLocation {
 public:
  ResourceLocation(std::string primaryKey, std::string internalId, std::string providerId,
                   const Reflection::Type& resourceType, LocationList dependencies = {},
                   std::shared_ptr<ILocationData> data = nullptr);
  ResourceLocation(const ResourceLocation&) = delete;
  ResourceLocation& operator=(const ResourceLocation&) = delete;

  const std::string& PrimaryKey() const { return _primaryKey; }

  // The address that the provider reads. It may hold runtime properties, which ResolvedId fills in.
  const std::string& InternalId() const { return _internalId; }
  std::string ResolvedId() const;

  const std::string& ProviderId() const { return _providerId; }
  const Reflection::Type& ResourceType() const { return _resourceType; }

  // Whether the resource is of that type or of one derived from it. Null stands for any type.
  bool IsOfType(const Reflection::Type* type) const;

  // For an asset: its own bundle, and then every bundle that that one needs.
  const LocationList& Dependencies() const { return _dependencies; }
  void AddDependency(LocationPtr dependency) { _dependencies.push_back(std::move(dependency)); }

  // The extra data when it is a T, which may be an interface, or null.
  template <class T>
  std::shared_ptr<T> Data() const {
    return std::dynamic_pointer_cast<T>(_data);
  }

  // The priority of web requests for this location.
  ResourcePriority Priority() const { return _priority; }
  void SetPriority(ResourcePriority priority);

  // Raised with the old priority and the new one, when they differ.
  using PriorityEvent = Base::Event<ResourceLocation&, ResourcePriority, ResourcePriority>;
  PriorityEvent& OnPriorityChanged() { return _onPriorityChanged; }

  const std::string& ToString() const { return _internalId; }

 private:
  std::string _primaryKey;
  std::string _internalId;
  std::string _providerId;
  const Reflection::Type& _resourceType;
  LocationList _dependencies;
  std::shared_ptr<ILocationData> _data;
  ResourcePriority _priority = ResourcePriority::Low;
  PriorityEvent _onPriorityChanged;
};

// The dependencies of all the locations, each once, in the order in which they are first met.
// Raises a NullReferenceError for a null location.
LocationList DistinctDependencies(const LocationList& locations);

}  // namespace Vantory
