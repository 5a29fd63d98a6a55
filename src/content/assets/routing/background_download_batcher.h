#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "content/assets/lifecycle.h"
#include "content/assets/requests/asset_request.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Takes the background downloads in place of the plain download at priority Low.
class IBackgroundDownloadBatcher : public IAssetSystemInitializable,
                                   public IObservable,
                                   public ISoftResetListener {
 public:
  // Of all the requests that were accepted since it was last idle.
  virtual std::int64_t RemainingBytesToDownload() const = 0;
  virtual void SetRemainingBytesToDownload(std::int64_t bytes) = 0;

  virtual void DownloadAssetsInBackground(std::shared_ptr<DownloadAssetRequest> request) = 0;
};

// Downloads each request one slice of locations after another, so that it never fills the
// web-request queue. A slice that fails is not retried: the later ones go on, and the request never
// calls back. Held by shared_ptr. Main thread only.
class BackgroundDownloadBatcher final
    : public IBackgroundDownloadBatcher,
      public std::enable_shared_from_this<BackgroundDownloadBatcher> {
 public:
  // The locations in a slice, for all batchers. While it is below 1, requests are dropped.
  static int BackgroundDownloadBatchSize();
  static void SetBackgroundDownloadBatchSize(int locations);

  // Takes the batch size from the settings, once.
  void Initialize(const AssetManagementContext& context) override;

  void AttachObserver(std::shared_ptr<IAssetSystemCentralObserver> observer) override;
  void DetachObserver(const std::shared_ptr<IAssetSystemCentralObserver>& observer) override;

  // Each request ends with its present slice, as if that were its last.
  void OnSoftReset() override;

  std::int64_t RemainingBytesToDownload() const override { return _remainingBytes; }
  void SetRemainingBytesToDownload(std::int64_t bytes) override { _remainingBytes = bytes; }

  void DownloadAssetsInBackground(std::shared_ptr<DownloadAssetRequest> request) override;

 private:
  class BackgroundDownloadProcessorTracker;
  using Tracker = BackgroundDownloadProcessorTracker;

  void AllBatchesComplete(const Tracker& tracker);
  void ReportState(bool isActive);

  std::int64_t _remainingBytes = 0;
  std::shared_ptr<IAssetSystemCentralObserver> _centralObserver;
  std::vector<std::shared_ptr<Tracker>> _trackers;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
