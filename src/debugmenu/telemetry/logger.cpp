/*
 * Turns samples and failures of the telemetry into text, and passes each through Log to standard
 * output.
 */
#include "debugmenu/telemetry/logger.h"

#include <cstdio>
#include <string>

#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace Vell::Mobile::QE::Performance::Logging {

void ConsoleLogger::Log(std::string_view text) {
  // One write, so that lines from different threads do not mix.
  const std::string line = std::string(text) + '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  // Pushes the line out of the stream's buffer at once, so it is not lost if the process ends
  // abruptly.
  std::fflush(stdout);
}

void ConsoleLogger::LogError(const std::exception_ptr& exception) {
  LogError(Base::MessageOf(exception));
}

void ConsoleLogger::HandleEventData(Collector::EventCollector&,
                                    const Collector::CollectionEventArgs& args) {
  // Poll raises this event only with a sample present, so there is no null check. Through the
  // reference, typeid yields the sample's dynamic class, not the interface.
  const Collector::ICollectionEvent& event = *args.CollectionEvent;
  Log(Base::Format("Received event: {0} at {1}", Base::FullTypeName(typeid(event)),
                   event.CollectionTime()));
}

void ConsoleLogger::HandleEventErrorData(Collector::EventCollector&,
                                         const Collector::CollectionEventErrorArgs& args) {
  Log("Error collecting event: " + Base::MessageOf(args.Exception));
}

}  // namespace Vell::Mobile::QE::Performance::Logging
