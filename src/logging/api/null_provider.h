#pragma once

#include "logging/api/provider.h"

// What stands in when the game supplies no provider: every log call does nothing.
namespace Vell::Logging::Api {

class NullLogger final : public ILogger {
 public:
  static NullLogger& Instance();

  void Log(Level, std::string_view, Base::FormatArgs) override {}
  void LogException(const std::exception&, std::string_view) override {}
};

// Every factory hands out one and the same logger.
class NullLoggerFactory final : public ILoggerFactory {
 public:
  using ILoggerFactory::GetLogger;
  ILogger& GetLogger(std::string_view) override { return SharedLogger(); }
  ILogger& GetLogger(const Reflection::Type&) override { return SharedLogger(); }
  ILogger& GetLogger(Base::FormatArg) override { return SharedLogger(); }

 private:
  static NullLogger& SharedLogger();
};

class NullLogServiceProvider final : public ILogServiceProvider {
 public:
  ILoggerFactory& LoggerFactory() override { return _factory; }

 private:
  NullLoggerFactory _factory;
};

}  // namespace Vell::Logging::Api
