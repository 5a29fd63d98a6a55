#pragma once

#include <exception>
#include <string_view>

#include "debugmenu/telemetry/event_collector.h"

namespace Vell::Mobile::QE::Performance::Logging {

// Hears of every sample and every failure of the telemetry, from several threads at once.
class ILogger {
 public:
  virtual ~ILogger() = default;

  virtual void Log(std::string_view text) = 0;
  virtual void LogError(std::string_view text) = 0;
  virtual void LogError(const std::exception_ptr& exception) = 0;
  virtual void LogWarning(std::string_view text) = 0;
  virtual void HandleEventData(Collector::EventCollector& sender,
                               const Collector::CollectionEventArgs& args) = 0;
  virtual void HandleEventErrorData(Collector::EventCollector& sender,
                                    const Collector::CollectionEventErrorArgs& args) = 0;
};

// Writes each message as one line of standard output. Everything goes through Log.
class ConsoleLogger : public ILogger {
 public:
  void Log(std::string_view text) override;
  void LogError(std::string_view text) override { Log(text); }
  void LogError(const std::exception_ptr& exception) override;
  void LogWarning(std::string_view text) override { Log(text); }
  void HandleEventData(Collector::EventCollector& sender,
                       const Collector::CollectionEventArgs& args) override;
  void HandleEventErrorData(Collector::EventCollector& sender,
                            const Collector::CollectionEventErrorArgs& args) override;
};

}  // namespace Vell::Mobile::QE::Performance::Logging
