#include "logging/core/file_appenders.h"

#include "platform/base/date_time.h"
#include "platform/base/format.h"
#include "platform/base/unicode.h"

namespace Corvay::Logging {
namespace {

constexpr std::string_view LogDateTimeFormat = "{0:00}_{1:00}_{2:00}-{3:00}_{4:00}_{5:00}";

const std::filesystem::path& Created(const std::filesystem::path& directory) {
  Base::CreateDirectories(directory);
  return directory;
}

}  // namespace

FileLogAppender::FileLogAppender(const std::filesystem::path& directory, std::string_view fileName,
                                 const LogFileCreator& createLogFile)
    : _file(createLogFile(Created(directory), fileName)) {}

void FileLogAppender::OnLogMessage(LogLevel, Category, std::string_view formattedMessage, Context) {
  const std::lock_guard lock(_mutex);
  // One write, so that a kill cannot part a line from its end. A message may carry text from
  // outside, which must not drive the terminal that shows the file.
  _line.clear();
  Base::AppendEscapingControls(_line, formattedMessage, "\n\t");
  _file.Write(_line += '\n');
}

Base::OutputFile FileLogAppender::CreateLogFile(const std::filesystem::path& directory,
                                                std::string_view fileName) {
  return Base::OutputFile(directory / (std::string(fileName) + ".txt"), true);
}

Base::OutputFile TimestampedFileLogAppender::CreateLogFile(const std::filesystem::path& directory,
                                                           std::string_view fileName) {
  const auto now = Base::LocalTime::Now();
  const std::string stamp = Base::Format(LogDateTimeFormat, now.Year % 100, now.Month, now.Day,
                                         now.Hour, now.Minute, now.Second);
  return FileLogAppender::CreateLogFile(directory, Base::Format("{0}_{1}", fileName, stamp));
}

}  // namespace Corvay::Logging
