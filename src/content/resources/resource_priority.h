#pragma once

#include <cstdint>
#include <limits>

#include "platform/base/enum_names.h"

namespace Vantory {

// How urgently content is wanted. No other values are valid.
enum class ResourcePriority : std::int32_t {
  Low = 0,
  Medium = 1,
  High = 2,
  VeryHigh = std::numeric_limits<std::int32_t>::max(),
};
TIDEWELL_ENUM(ResourcePriority, Low, Medium, High, VeryHigh)

}  // namespace Vantory
