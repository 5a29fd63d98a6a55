#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/enum_names.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

enum class AllocationMonitorType { Null, Assets, Bundles, All };
TIDEWELL_ENUM(AllocationMonitorType, Null, Assets, Bundles, All)

// The bytes that content takes, against a limit that nothing enforces. Main thread only.
class IAllocationMonitor {
 public:
  virtual ~IAllocationMonitor() = default;

  virtual AllocationMonitorType MonitorType() const = 0;

  // 0 at first. The overload that takes a value stores it, in every monitor.
  virtual std::int64_t SoftMemoryLimit() const = 0;
  virtual void SoftMemoryLimit(std::int64_t bytes) = 0;

  // Asks a monitor to hold its usage against that limit. One that counts nothing ignores it.
  virtual void SetSoftMemoryLimit(std::int64_t bytes) = 0;

  virtual std::int64_t CurrentMemoryUsage() const = 0;

  // Whether the usage is above the limit.
  virtual bool IsFull() const = 0;
  virtual bool HasFreeSpace(std::int64_t requestedBytes) const = 0;
};

class AllocationMonitor final : public IAllocationMonitor {
 public:
  explicit AllocationMonitor(AllocationMonitorType monitorType) : _monitorType(monitorType) {}

  void MemoryAllocated(std::string_view assetName, std::int64_t numberOfBytes);
  void MemoryFreed(std::string_view assetName, std::int64_t numberOfBytes);

  AllocationMonitorType MonitorType() const override { return _monitorType; }
  std::int64_t SoftMemoryLimit() const override { return _softMemoryLimit; }
  void SoftMemoryLimit(std::int64_t bytes) override { _softMemoryLimit = bytes; }
  void SetSoftMemoryLimit(std::int64_t bytes) override { _softMemoryLimit = bytes; }
  std::int64_t CurrentMemoryUsage() const override { return _currentMemoryUsage; }
  bool IsFull() const override { return _softMemoryLimit < _currentMemoryUsage; }
  bool HasFreeSpace(std::int64_t requestedBytes) const override;

 private:
  AllocationMonitorType _monitorType;
  std::int64_t _currentMemoryUsage = 0;
  std::int64_t _softMemoryLimit = 0;
};

// Counts nothing and always has room. It keeps the limit that it is given, and holds nothing to it.
class NullAllocationMonitor final : public IAllocationMonitor {
 public:
  AllocationMonitorType MonitorType() const override { return AllocationMonitorType::Null; }
  std::int64_t SoftMemoryLimit() const override { return _softMemoryLimit; }
  void SoftMemoryLimit(std::int64_t bytes) override { _softMemoryLimit = bytes; }
  void SetSoftMemoryLimit(std::int64_t) override {}
  std::int64_t CurrentMemoryUsage() const override { return 0; }
  bool IsFull() const override { return false; }
  bool HasFreeSpace(std::int64_t) const override { return true; }

 private:
  std::int64_t _softMemoryLimit = 0;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
