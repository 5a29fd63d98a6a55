#pragma once

#include <cstdint>
#include <string>

#include "content/resources/resource_location.h"

namespace Vantory {

// How much memory a location's asset takes, in bytes.
class IRuntimeLocationSizeData : public ILocationData {
 public:
  // Of the loaded asset.
  virtual std::int64_t RuntimeSize() const = 0;
  // Of one instance of it.
  virtual std::int64_t CloneSize() const = 0;
};

// The sizes that the content build wrote into the catalog.
class RuntimeExtraData final : public IRuntimeLocationSizeData {
 public:
  explicit RuntimeExtraData(std::int64_t runtimeSize = 0, std::int64_t cloneSize = 0)
      : _runtimeSize(runtimeSize), _cloneSize(cloneSize) {}

  std::int64_t RuntimeSize() const override { return _runtimeSize; }
  void SetRuntimeSize(std::int64_t bytes) { _runtimeSize = bytes; }

  std::int64_t CloneSize() const override { return _cloneSize; }
  void SetCloneSize(std::int64_t bytes) { _cloneSize = bytes; }

  std::string ToString() const;

 private:
  std::int64_t _runtimeSize;
  std::int64_t _cloneSize;
};

// Both give 0 for no location, and for one without sizes.
class ResourceLocationExtension {
 public:
  static std::int64_t GetRuntimeSize(const LocationPtr& location);
  static std::int64_t GetCloneSize(const LocationPtr& location);
};

}  // namespace Vantory
