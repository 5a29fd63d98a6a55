/*
 * Gives log categories one bit each, so that a single 32-bit integer can hold either one category
 * or a mask of several.
 */
#pragma once

#include <cstdint>
#include <limits>

#include "platform/base/enum_names.h"

namespace Marlo {

// The lowest bit names no category.
enum class LogCategory : std::int32_t {
  None = 0,
  // Bit 1, so the value is 2. A mask of System and Boot is 2 + 4 = 6.
  System = 1 << 1,
  Boot = 1 << 2,
  Network = 1 << 3,
  GameService = 1 << 4,
  Assets = 1 << 5,
  Audio = 1 << 6,
  Gameplay = 1 << 7,
  Localization = 1 << 8,
  Ui = 1 << 9,
  Social = 1 << 10,
  Mtx = 1 << 11,
  Brevik = 1 << 12,
  Notifications = 1 << 13,
  Telemetry = 1 << 14,
  Automation = 1 << 15,
  Editor = 1 << 16,
  Navigation = 1 << 17,
  Pvp = 1 << 18,
  Deeplink = 1 << 19,
  Store = 1 << 20,
  Initializer = 1 << 21,
  Performance = 1 << 22,
  External = 1 << 23,
  // Bits 0 to 30, without the sign bit. It equals the mask a Logger starts with.
  All = std::numeric_limits<std::int32_t>::max(),
};
TIDEWELL_FLAGS(LogCategory, None, System, Boot, Network, GameService, Assets, Audio, Gameplay,
               Localization, Ui, Social, Mtx, Brevik, Notifications, Telemetry, Automation, Editor,
               Navigation, Pvp, Deeplink, Store, Initializer, Performance, External, All)

}  // namespace Marlo
