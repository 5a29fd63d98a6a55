#pragma once

#include <cstdint>
#include <string_view>

#include "content/assets/memory/allocation_monitor.h"
#include "content/resources/allocation_reporter.h"
#include "content/resources/resource_location.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Counts assets and bundles in one monitor, and logs leaked bundles. Main thread only.
class ExternalAllocationReporter final : public Vantory::IExternalAllocationReporter {
 public:
  // The size that the catalog gives for one instance of the asset, or for the asset itself. It is
  // 0 when the catalog gives none.
  static std::int64_t GetRuntimeMemorySize(std::string_view assetName, bool forClone);

  // The first location under that key, or null.
  static Vantory::LocationPtr GetLocation(std::string_view assetName);

  IAllocationMonitor& AllocationMonitor() { return _monitor; }

  void ReportAssetBundleMemoryAllocated(std::string_view bundleName, std::int64_t bytes) override;
  void ReportAssetBundleMemoryFreed(std::string_view bundleName, std::int64_t bytes) override;
  void ReportAssetBundleLeak(std::string_view bundleName) override;
  void ReportMemoryAllocated(std::string_view assetName, std::int64_t bytes) override;
  void ReportMemoryAllocated(std::string_view assetName, bool forClone) override;
  void ReportMemoryFreed(std::string_view assetName, std::int64_t bytes) override;
  void ReportMemoryFreed(std::string_view assetName, bool forClone) override;

 private:
  Runtime::AllocationMonitor _monitor{AllocationMonitorType::All};
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
