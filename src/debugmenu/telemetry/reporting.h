#pragma once

#include <memory>

#include "debugmenu/telemetry/collection_event.h"

namespace Vell::Mobile::QE::Performance::Reporting {

// Does with the samples what the game likes. It is called on pool threads, on several at once.
class IEventReporter {
 public:
  virtual ~IEventReporter() = default;

  virtual void AddEvent(std::shared_ptr<const Collector::ICollectionEvent> event) = 0;

  // It gets the events that share a flag with these.
  virtual Collector::CollectorTypes Types() const = 0;

  // Called once. An event that was already being handed out may still arrive afterwards.
  virtual void Stop() = 0;
};

class IEventReporterFactory {
 public:
  virtual ~IEventReporterFactory() = default;

  virtual std::shared_ptr<IEventReporter> CreateInstance(Collector::CollectorTypes types,
                                                         Base::TimeSpan reportingInterval) = 0;
};

}  // namespace Vell::Mobile::QE::Performance::Reporting
