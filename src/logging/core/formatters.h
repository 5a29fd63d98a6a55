#pragma once

#include <string>
#include <string_view>

#include "logging/core/logger_interfaces.h"
#include "platform/base/date_time.h"

// Together, at their default priorities, these begin a line with
// "[08:03:04.0056] [Warn] [Assets] SomeType: ". All are safe from any thread.
namespace Corvay::Logging {

class FixedPriorityFormatter : public ILogFormatter {
 public:
  int Priority() const override { return _priority; }

 protected:
  explicit FixedPriorityFormatter(int priority) : _priority(priority) {}

 private:
  int _priority;
};

// The local time of day, its milliseconds in four digits.
class TimestampFormatter : public FixedPriorityFormatter {
 public:
  static void AppendTimestamp(std::string& message, const Base::LocalTime& time);

  explicit TimestampFormatter(int priority = 100) : FixedPriorityFormatter(priority) {}

  void Format(std::string_view, std::string_view, std::string& message, Context) override;
};

class LogLevelFormatter : public FixedPriorityFormatter {
 public:
  explicit LogLevelFormatter(int priority = 200) : FixedPriorityFormatter(priority) {}

  void Format(std::string_view logLevel, std::string_view, std::string& message, Context) override;
};

class CategoryFormatter : public FixedPriorityFormatter {
 public:
  explicit CategoryFormatter(int priority = 300) : FixedPriorityFormatter(priority) {}

  void Format(std::string_view, std::string_view logCategory, std::string& message,
              Context) override;
};

// The name of the context's run-time type, when there is a context.
class TypeFormatter : public FixedPriorityFormatter {
 public:
  explicit TypeFormatter(int priority = 400) : FixedPriorityFormatter(priority) {}

  void Format(std::string_view, std::string_view, std::string& message, Context context) override;
};

}  // namespace Corvay::Logging
