#pragma once

#include <memory>

#include "content/assets/memory/external_allocation_reporter.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// An instance provider that counts memory.
class IInstanceMemoryMonitor {
 public:
  virtual ~IInstanceMemoryMonitor() = default;

  virtual std::shared_ptr<Vantory::IExternalAllocationReporter> ExternalAllocationReporter()
      const = 0;
  virtual IAllocationMonitor& AllocationMonitor() const = 0;
};

class IAssetMemoryMonitor {
 public:
  virtual ~IAssetMemoryMonitor() = default;

  virtual std::shared_ptr<Vantory::IExternalAllocationReporter> AllocationReporter() const = 0;
  virtual IAllocationMonitor& AllocationMonitor() const = 0;
};

// Forwards to the installed instance provider, and raises a NullReferenceError when that counts no
// memory. Main thread only.
class AssetMemoryMonitor final : public IAssetMemoryMonitor {
 public:
  // Null when the installed one counts no memory.
  static std::shared_ptr<IInstanceMemoryMonitor> InstanceFactory();

  std::shared_ptr<Vantory::IExternalAllocationReporter> AllocationReporter() const override;

  // Valid as long as that provider is.
  IAllocationMonitor& AllocationMonitor() const override;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
