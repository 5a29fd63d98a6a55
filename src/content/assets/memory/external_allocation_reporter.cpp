/*
 * Adds up the memory of assets and bundles in one monitor. A report carries either a byte count,
 * which goes to the monitor unchanged, or a clone flag, for which the size is first looked up in
 * the catalog under the asset's name. The lookup is repeated for each such report, so an
 * allocation and its free cancel out only when both find the same size.
 */
#include "content/assets/memory/external_allocation_reporter.h"

#include "content/assets/routing/location_provider.h"
#include "content/resources/location_sizes.h"
#include "logging/api/vell_log.h"
#include "logging/core/log_category.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

std::int64_t ExternalAllocationReporter::GetRuntimeMemorySize(std::string_view assetName,
                                                              bool forClone) {
  const Vantory::LocationPtr location = GetLocation(assetName);
  return forClone ? Vantory::ResourceLocationExtension::GetCloneSize(location)
                  : Vantory::ResourceLocationExtension::GetRuntimeSize(location);
}

Vantory::LocationPtr ExternalAllocationReporter::GetLocation(std::string_view assetName) {
  return AssetResourceLocationSynchProvider::FindLocation(assetName);
}

void ExternalAllocationReporter::ReportAssetBundleMemoryAllocated(std::string_view bundleName,
                                                                  std::int64_t bytes) {
  _monitor.MemoryAllocated(bundleName, bytes);
}

void ExternalAllocationReporter::ReportAssetBundleMemoryFreed(std::string_view bundleName,
                                                              std::int64_t bytes) {
  _monitor.MemoryFreed(bundleName, bytes);
}

void ExternalAllocationReporter::ReportAssetBundleLeak(std::string_view bundleName) {
  // A leak is only logged. Its bytes stay in the monitor's usage until a free is reported for
  // them.
  VELL_LOG_ERROR(Marlo::LogCategory::Assets, "Detecting Asset Bundle leak: {bundleName}",
                 bundleName);
}

void ExternalAllocationReporter::ReportMemoryAllocated(std::string_view assetName,
                                                       std::int64_t bytes) {
  _monitor.MemoryAllocated(assetName, bytes);
}

void ExternalAllocationReporter::ReportMemoryAllocated(std::string_view assetName, bool forClone) {
  // The size is a std::int64_t, which selects the overload that takes bytes. A bool here would
  // call this overload again, without end.
  ReportMemoryAllocated(assetName, GetRuntimeMemorySize(assetName, forClone));
}

void ExternalAllocationReporter::ReportMemoryFreed(std::string_view assetName, std::int64_t bytes) {
  _monitor.MemoryFreed(assetName, bytes);
}

void ExternalAllocationReporter::ReportMemoryFreed(std::string_view assetName, bool forClone) {
  // The flag must match the one given at allocation, because the clone size and the asset's own
  // size can differ.
  ReportMemoryFreed(assetName, GetRuntimeMemorySize(assetName, forClone));
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
