#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/delivery/request_options.h"
#include "content/resources/operation.h"
#include "content/resources/resource_locator.h"

namespace Vantory {

// A bundle's location with its options. Two are equal when their locations are.
class ResourceOptionData {
 public:
  ResourceOptionData(LocationPtr location, std::shared_ptr<BundleRequestOptions> options)
      : _location(std::move(location)), _options(std::move(options)) {}

  const LocationPtr& Location() const { return _location; }
  const std::string& Hash() const { return _options->Hash; }

  bool operator==(const ResourceOptionData& other) const { return _location == other._location; }

 private:
  LocationPtr _location;
  std::shared_ptr<BundleRequestOptions> _options;
};

// Lists every bundle of a locator once. It is done at once.
class GetAllBundleResourceOptionsOperation final
    : public TypedOperation<std::vector<ResourceOptionData>> {
 public:
  explicit GetAllBundleResourceOptionsOperation(LocatorPtr locator)
      : _resourceLocator(std::move(locator)) {}

  std::string DebugName() const override { return "GetAllBundleResourceOptions"; }

 private:
  Base::Task<ResultType> Execute() override;

  LocatorPtr _resourceLocator;
};

// Removes the cached versions of a locator's bundles other than those that it names, and gives the
// number of bundles that had any. A bundle whose hash does not parse is left alone.
class ClearOutdatedBundleCache final : public TypedOperation<int> {
 public:
  explicit ClearOutdatedBundleCache(LocatorPtr locator) : _locator(std::move(locator)) {}

  std::string DebugName() const override { return "ClearOutdatedBundleCache"; }

 private:
  Base::Task<int> Execute() override;

  LocatorPtr _locator;
};

}  // namespace Vantory
