#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "content/resources/operation.h"
#include "content/resources/resource_location.h"

namespace Vantory {

class LoadOperation;

// Loads the locations that name it as their provider. Called on the main thread.
class IResourceProvider {
 public:
  virtual ~IResourceProvider() = default;

  // The body of the load. An engine object is returned as a shared_ptr<Engine::Object>.
  virtual Base::Task<std::any> Provide(LoadOperation& load) = 0;

  // Called with what Provide returned, once the last handle to it has been released.
  virtual void Release(const std::any& /*resource*/) {}

  // Loads with the same key share one operation. With an empty key each load is its own.
  virtual std::string SharingKey(const ResourceLocation&) const { return {}; }
};

// The load of one location by its provider, with the metric events around it.
class LoadOperation final : public Operation {
 public:
  LoadOperation(std::shared_ptr<IResourceProvider> provider, LocationPtr location)
      : _provider(std::move(provider)), _location(std::move(location)) {}

  const LocationPtr& Location() const { return _location; }

  // Loads the location's dependencies and keeps them loaded. Throws when one of them fails.
  Base::Task<std::vector<OperationHandle>> LoadDependencies();

  std::string DebugName() const override { return "Load(" + _location->PrimaryKey() + ")"; }

 private:
  Base::Task<std::any> Run() override;
  void Destroy(const std::any& result) override { _provider->Release(result); }

  std::shared_ptr<IResourceProvider> _provider;
  LocationPtr _location;
};

class ProviderUtils {
 public:
  // For platforms that must be told to leave a cached file out of device backups. This one need
  // not.
  static void MarkFileNoBackup(std::string_view /*fullFilePath*/) {}
};

}  // namespace Vantory
