/*
 * Gives tests asset settings that they can change, with helpers that put them into a context and
 * start the asset system on it.
 */
#pragma once

#include <memory>

#include "content/assets/asset_manager.h"
#include "support/test_app.h"

namespace Testing {

namespace Assets = Packages::Vell::Corvay::VantoryAssets::Runtime;

// The three switches are fixed, while the numbers are read from plain fields at each call. A test
// that keeps its pointer can therefore set RetryCount = 3 later, and the next BundleRetryCount()
// returns 3.
struct AssetSettings final : Assets::IAssetSystemNvsContext {
  bool ContentUpdateEnabled() const override { return true; }
  bool VantoryAssetCachingEnabled() const override { return true; }
  bool VantoryBackgroundDownloadBatchingEnabled() const override { return true; }
  int DownloadTimeoutInSeconds() const override { return Timeout; }
  int BundleRedirectLimit() const override { return RedirectLimit; }
  int BundleRetryCount() const override { return RetryCount; }
  int AssetBundleMaxParallelBackgroundRequests() const override { return ParallelRequests; }

  int Timeout = 0;
  int RedirectLimit = 0;
  int RetryCount = 0;
  int ParallelRequests = 2;
};

// A context with only what is required.
Assets::AssetManagementContext PlainAssetContext(
    std::shared_ptr<AssetSettings> settings = std::make_shared<AssetSettings>());

// Initialises the asset system, and runs frames until it is ready.
void StartAssets(TestApp& app, const Assets::AssetManagementContext& context);

}  // namespace Testing
