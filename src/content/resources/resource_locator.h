#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/resources/resource_location.h"
#include "platform/base/ordered_map.h"
#include "platform/base/strings.h"

namespace Vantory {

// Maps keys, which are addresses and labels, to locations. Main thread only.
class IResourceLocator {
 public:
  virtual ~IResourceLocator() = default;

  virtual const std::string& LocatorId() const = 0;

  // Every key once. The views are valid as long as the locator is.
  virtual std::vector<std::string_view> Keys() const = 0;

  // The key's locations of that type, or with null of any type. Empty for an unknown key. Every
  // call gives the same location objects.
  virtual LocationList Locate(std::string_view key,
                              const Reflection::Type* type = nullptr) const = 0;

  // Everything that its locations depend on, each once. For a catalog these are its bundles.
  virtual LocationList AllDependencies() const = 0;
};

using LocatorPtr = std::shared_ptr<IResourceLocator>;

// A locator that is filled by hand.
class LocationMap final : public IResourceLocator {
 public:
  explicit LocationMap(std::string locatorId) : _locatorId(std::move(locatorId)) {}

  void Add(const std::string& key, LocationPtr location);

  const std::string& LocatorId() const override { return _locatorId; }
  std::vector<std::string_view> Keys() const override;
  LocationList Locate(std::string_view key, const Reflection::Type* type = nullptr) const override;
  LocationList AllDependencies() const override;

 private:
  std::string _locatorId;
  Base::OrderedMap<std::string, LocationList, Base::StringHash> _locations;
};

}  // namespace Vantory
