#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "platform/base/date_time.h"
#include "platform/base/enum_names.h"

namespace Vell::Mobile::QE::Performance::Collector {

enum class CollectorTypes : std::int32_t {
  None = 0,
  Cpu = 1,
  Battery = 2,
  Memory = 4,
  Fps = 8,
  Temperature = 16,
};
TIDEWELL_FLAGS(CollectorTypes, None, Cpu, Battery, Memory, Fps, Temperature)

// One sample. The game's own event classes add what was measured.
class ICollectionEvent {
 public:
  virtual ~ICollectionEvent() = default;

  virtual Base::DateTimeOffset CollectionTime() const = 0;
  virtual CollectorTypes Type() const = 0;
};

// Takes samples. It is called on pool threads, on several at once when it is slow.
class IEventProvider {
 public:
  virtual ~IEventProvider() = default;

  // An error, or no event, makes this poll a failed one.
  virtual std::shared_ptr<const ICollectionEvent> GetCollectionEvent() = 0;
};

struct CollectionEventArgs {
  std::shared_ptr<const ICollectionEvent> CollectionEvent;
};

struct CollectionEventErrorArgs {
  std::exception_ptr Exception;
};

}  // namespace Vell::Mobile::QE::Performance::Collector
