#pragma once

#include <cstdint>
#include <string_view>

namespace Vantory {

// Hears of the memory that content takes and gives back. Called on the main thread.
class IExternalAllocationReporter {
 public:
  virtual ~IExternalAllocationReporter() = default;

  virtual void ReportAssetBundleMemoryAllocated(std::string_view bundleName,
                                                std::int64_t bytes) = 0;
  virtual void ReportAssetBundleMemoryFreed(std::string_view bundleName, std::int64_t bytes) = 0;

  // The last handle that led to the bundle was dropped, and not every one had been released.
  virtual void ReportAssetBundleLeak(std::string_view bundleName) = 0;

  // The forms with `forClone` take the size from the catalog: an instance's, or the asset's own.
  virtual void ReportMemoryAllocated(std::string_view assetName, std::int64_t bytes) = 0;
  virtual void ReportMemoryAllocated(std::string_view assetName, bool forClone) = 0;
  virtual void ReportMemoryFreed(std::string_view assetName, std::int64_t bytes) = 0;
  virtual void ReportMemoryFreed(std::string_view assetName, bool forClone) = 0;
};

class NullExternalAllocationReporter final : public IExternalAllocationReporter {
 public:
  static std::int64_t GetRuntimeMemorySize(std::string_view, bool) { return 0; }

  void ReportAssetBundleMemoryAllocated(std::string_view, std::int64_t) override {}
  void ReportAssetBundleMemoryFreed(std::string_view, std::int64_t) override {}
  void ReportAssetBundleLeak(std::string_view) override {}
  void ReportMemoryAllocated(std::string_view, std::int64_t) override {}
  void ReportMemoryAllocated(std::string_view, bool) override {}
  void ReportMemoryFreed(std::string_view, std::int64_t) override {}
  void ReportMemoryFreed(std::string_view, bool) override {}
};

}  // namespace Vantory
