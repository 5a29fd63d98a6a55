#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "logging/core/logger_interfaces.h"
#include "platform/base/files.h"

namespace Corvay::Logging {

// Writes lines to "<fileName>.txt", replacing a file of that name and making its folder. A line
// that was logged survives a kill. Control characters other than line breaks and tabs are written
// escaped, as Base::EscapeControls does. A failure raises an IoError that names the path. Safe from
// any thread.
class FileLogAppender : public ILogOutputHandler {
 public:
  static constexpr std::string_view DefaultDirectory = "log/";

  explicit FileLogAppender(std::string_view fileName)
      : FileLogAppender(DefaultDirectory, fileName) {}
  FileLogAppender(const std::filesystem::path& directory, std::string_view fileName)
      : FileLogAppender(directory, fileName, CreateLogFile) {}

  void OnLogMessage(LogLevel, Category, std::string_view formattedMessage, Context) override;

 protected:
  using LogFileCreator = std::function<Base::OutputFile(const std::filesystem::path& directory,
                                                        std::string_view fileName)>;

  // For a subclass that opens its file in its own way. The folder is there by then.
  FileLogAppender(const std::filesystem::path& directory, std::string_view fileName,
                  const LogFileCreator& createLogFile);

  static Base::OutputFile CreateLogFile(const std::filesystem::path& directory,
                                        std::string_view fileName);

 private:
  std::mutex _mutex;
  std::string _line;
  Base::OutputFile _file;
};

// Puts the local time of its creation into the name: "game_26_12_18-08_47_26.txt".
class TimestampedFileLogAppender : public FileLogAppender {
 public:
  explicit TimestampedFileLogAppender(std::string_view baseName)
      : TimestampedFileLogAppender(DefaultDirectory, baseName) {}
  TimestampedFileLogAppender(const std::filesystem::path& directory, std::string_view baseName)
      : FileLogAppender(directory, baseName, CreateLogFile) {}

 protected:
  static Base::OutputFile CreateLogFile(const std::filesystem::path& directory,
                                        std::string_view fileName);
};

}  // namespace Corvay::Logging
