#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "content/delivery/catalog_provider.h"
#include "content/resources/operation.h"
#include "content/resources/resource_locator.h"
#include "content/updates/remote_catalog_data.h"
#include "platform/base/errors.h"

namespace Vantory {

// May edit a downloaded catalog before it is stored and turned into a locator.
class IModifyCatalogDataRunner {
 public:
  virtual ~IModifyCatalogDataRunner() = default;

  virtual void ModifyCatalogData(CatalogData& catalog) = 0;
};

// Has even the packaged bundles loaded from the server.
class SwapOutPackagedLocationForRemote final : public IModifyCatalogDataRunner {
 public:
  void ModifyCatalogData(CatalogData& catalog) override;
};

template <class T>
class ContentUpdateOperationBase : public TypedOperation<T> {
 protected:
  // It holds until the next initialisation sets it from the runtime data.
  static void SetDisableCatalogUpdateOnStart(bool shouldEnable) {
    if (const auto provider = CatalogProvider::Installed()) {
      provider->DisableCatalogUpdateOnStart = shouldEnable;
    }
  }

  // Writes the message to the error log, and fails the operation with it.
  [[noreturn]] static void Fail(const std::string& message) {
    Diagnostics::LogError(message);
    throw Base::ApplicationError(message);
  }
};

// Downloads the catalog with a hash, has it reuse the packaged bundles, stores it as
// catalog_HASH.json and catalog_HASH.hash, and gives a locator for it that is registered nowhere.
class DownloadInstallRemoteCatalogOperation final : public ContentUpdateOperationBase<LocatorPtr> {
 public:
  // The runner may be null.
  DownloadInstallRemoteCatalogOperation(std::string_view hash,
                                        std::shared_ptr<IModifyCatalogDataRunner> runner);

  std::string DebugName() const override { return "DownloadInstallRemoteCatalog"; }

 private:
  Base::Task<LocatorPtr> Execute() override;
  Base::Task<CatalogPtr> LoadRemoteCatalog();
  Base::Task<> UpdateCatalogWithPackaged(CatalogData& remote);

  RemoteCatalogData _catalogResource;
  LocationPtr _localCatalogLocation;
  std::shared_ptr<IModifyCatalogDataRunner> _modifyCatalogDataRunner;
};

}  // namespace Vantory
