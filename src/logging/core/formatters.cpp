/*
 * Builds the prefix of a log line, each formatter appending its own part and a trailing space to
 * the shared message, so the order of the calls is the order of the parts.
 */
#include "logging/core/formatters.h"

#include "platform/reflection/type.h"

namespace Corvay::Logging {
namespace {

void AppendInBrackets(std::string& message, std::string_view name) {
  message += '[';
  message += name;
  message += ']';
  message += ' ';
}

// Holds for values below 100; 7 gives "07".
void PutTwoDigits(char* out, unsigned value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

void TimestampFormatter::AppendTimestamp(std::string& message, const Base::LocalTime& time) {
  constexpr std::string_view Pattern = "[hh:mm:ss.ffff] ";
  message += Pattern;
  // Taken after the append, which may move the buffer. The offsets below count from the opening
  // bracket.
  char* const stamp = message.data() + message.size() - Pattern.size();
  PutTwoDigits(stamp + 1, time.Hour);
  PutTwoDigits(stamp + 4, time.Minute);
  PutTwoDigits(stamp + 7, time.Second);
  // Two pairs make four digits: 56 gives "00" and "56", 789 gives "07" and "89".
  PutTwoDigits(stamp + 10, time.Millisecond / 100);
  PutTwoDigits(stamp + 12, time.Millisecond % 100);
}

void TimestampFormatter::Format(std::string_view, std::string_view, std::string& message, Context) {
  AppendTimestamp(message, Base::LocalTime::Now());
}

void LogLevelFormatter::Format(std::string_view logLevel, std::string_view, std::string& message,
                               Context) {
  AppendInBrackets(message, logLevel);
}

void CategoryFormatter::Format(std::string_view, std::string_view logCategory, std::string& message,
                               Context) {
  AppendInBrackets(message, logCategory);
}

void TypeFormatter::Format(std::string_view, std::string_view, std::string& message,
                           Context context) {
  // Without a type in the context the message stays as it is.
  if (context.Type()) message.append(Reflection::Type::Of(*context.Type()).Name()).append(": ");
}

}  // namespace Corvay::Logging
