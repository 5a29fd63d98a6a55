#pragma once

#include <string>

#include "content/resources/operation_handle.h"
#include "content/resources/resource_locator.h"

namespace Vantory {

// The steps of moving to the catalog with a hash, in their order. Main thread only.
class IContentUpdate {
 public:
  virtual ~IContentUpdate() = default;

  virtual Handle<bool> HasCatalogHashInstalledAsync(const std::string& catalogHash) = 0;
  virtual Handle<LocatorPtr> PrepareForContentUpdate(const std::string& catalogHash) = 0;

  // This handle releases itself when it is done. The others are the caller's to release.
  virtual OperationHandle DownloadRequiredPackagedAssets(const LocationList& locations) = 0;

  virtual OperationHandle FinalizeContentUpdate(const std::string& catalogHash) = 0;
};

class ContentUpdate : public IContentUpdate {
 public:
  Handle<bool> HasCatalogHashInstalledAsync(const std::string& catalogHash) override;
  Handle<LocatorPtr> PrepareForContentUpdate(const std::string& catalogHash) override;
  OperationHandle DownloadRequiredPackagedAssets(const LocationList& locations) override;
  OperationHandle FinalizeContentUpdate(const std::string& catalogHash) override;
};

// Takes no hash for installed, and has even the packaged bundles loaded from the server.
class ContentUpdateDebug final : public ContentUpdate {
 public:
  Handle<bool> HasCatalogHashInstalledAsync(const std::string& catalogHash) override;
  Handle<LocatorPtr> PrepareForContentUpdate(const std::string& catalogHash) override;
  OperationHandle FinalizeContentUpdate(const std::string& catalogHash) override;
};

}  // namespace Vantory
