/*
 * Reads the memory sizes of a location out of its optional extra data.
 */
#include "content/resources/location_sizes.h"

#include "platform/base/format.h"

namespace Vantory {
namespace {

// The lookup casts dynamically, so extra data of another type gives null just as absent data does,
// and both getters turn that into 0.
std::shared_ptr<IRuntimeLocationSizeData> SizesOf(const LocationPtr& location) {
  return location ? location->Data<IRuntimeLocationSizeData>() : nullptr;
}

}  // namespace

std::string RuntimeExtraData::ToString() const {
  return Base::Format("Runtime Size: {0}, Clone Size: {1}", _runtimeSize, _cloneSize);
}

std::int64_t ResourceLocationExtension::GetRuntimeSize(const LocationPtr& location) {
  const auto sizes = SizesOf(location);
  return sizes ? sizes->RuntimeSize() : 0;
}

std::int64_t ResourceLocationExtension::GetCloneSize(const LocationPtr& location) {
  const auto sizes = SizesOf(location);
  return sizes ? sizes->CloneSize() : 0;
}

}  // namespace Vantory
