/*
 * Logs at each level in three ways, then through the named functions, so that the facades test can
 * load this code under different switches and see which calls survive. The order of the calls
 * matters, as that test compares the whole list.
 */
#include "logging/api/loggable.h"
#include "logging/api/vell_log.h"

using namespace Vell::Logging::Api;

enum class Room { Hall };
TIDEWELL_ENUM(Room, Hall)

struct Door : IVellLoggable<>, IVellCategoryLoggable<Room> {};

// Returns how many arguments were evaluated.
extern "C" int LogAtEveryLevel() {
  const Door door;
  int evaluated = 0;
  // The increment is a side effect on purpose: a macro that is switched off must not evaluate its
  // arguments, so the counter stays put.
  VELL_LOG_TRACE("{N}", ++evaluated);
  VELL_LOGGABLE_TRACE(&door, "{N}", ++evaluated);
  VELL_CATEGORY_TRACE(&door, Room::Hall, "{N}", ++evaluated);
  VELL_LOG_DEBUG("{N}", ++evaluated);
  VELL_LOGGABLE_DEBUG(&door, "{N}", ++evaluated);
  VELL_CATEGORY_DEBUG(&door, Room::Hall, "{N}", ++evaluated);
  VELL_LOG_INFO("{N}", ++evaluated);
  VELL_LOGGABLE_INFO(&door, "{N}", ++evaluated);
  VELL_CATEGORY_INFO(&door, Room::Hall, "{N}", ++evaluated);
  VELL_LOG_WARN("{N}", ++evaluated);
  VELL_LOGGABLE_WARN(&door, "{N}", ++evaluated);
  VELL_CATEGORY_WARN(&door, Room::Hall, "{N}", ++evaluated);
  VELL_LOG_ERROR("{N}", ++evaluated);
  VELL_LOGGABLE_ERROR(&door, "{N}", ++evaluated);
  VELL_CATEGORY_ERROR(&door, Room::Hall, "{N}", ++evaluated);
  VellLog::Debug("named");
  LoggableExtensions::Info(&door, "named");
  CategoryLoggableExtensions::Warn(&door, Room::Hall, "named");
  VellLog::Error(Room::Hall, "named");
  // These three are recorded whatever the switches say, even with all levels off.
  VellLog::UnconditionalDebug("always");
  LoggableExtensions::UnconditionalTrace(&door, "always");
  CategoryLoggableExtensions::UnconditionalInfo(&door, Room::Hall, "always");
  return evaluated;
}
