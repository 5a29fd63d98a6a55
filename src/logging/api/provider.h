#pragma once

#include <array>
#include <exception>
#include <string_view>
#include <type_traits>

#include "platform/base/enum_names.h"
#include "platform/base/format.h"
#include "platform/reflection/type.h"

// What the game implements to receive the log calls. A provider is called on whichever thread logs.
namespace Vell::Logging::Api {

enum class Level { Trace, Debug, Info, Warn, Error };
TIDEWELL_ENUM(Level, Trace, Debug, Info, Warn, Error)

template <class T>
concept CategoryEnum = std::is_enum_v<T>;

// Receives messages as they were given. Filtering and formatting are wholly its own business.
class ILogger {
 public:
  virtual ~ILogger() = default;

  // With arguments the message is a template, such as "{Name} is missing"; without, it is plain
  // text. The arguments are valid during the call.
  virtual void Log(Level level, std::string_view message, Base::FormatArgs args) = 0;

  virtual void LogException(const std::exception& e, std::string_view message) = 0;

  template <class... Params>
  void Trace(std::string_view messageFormat, const Params&... params) {
    Write(Level::Trace, messageFormat, params...);
  }
  template <class... Params>
  void Debug(std::string_view messageFormat, const Params&... params) {
    Write(Level::Debug, messageFormat, params...);
  }
  template <class... Params>
  void Info(std::string_view messageFormat, const Params&... params) {
    Write(Level::Info, messageFormat, params...);
  }
  template <class... Params>
  void Warn(std::string_view messageFormat, const Params&... params) {
    Write(Level::Warn, messageFormat, params...);
  }
  template <class... Params>
  void Error(std::string_view messageFormat, const Params&... params) {
    Write(Level::Error, messageFormat, params...);
  }
  void Error(const std::exception& e, std::string_view message) { LogException(e, message); }

 private:
  template <class... Params>
  void Write(Level level, std::string_view message, const Params&... params) {
    Log(level, message, std::array<Base::FormatArg, sizeof...(Params)>{Base::FormatArg(params)...});
  }
};

// Owns its loggers. It is asked once for every log call, so it should not build them anew.
class ILoggerFactory {
 public:
  virtual ~ILoggerFactory() = default;

  // The facades pass the name of the calling assembly.
  virtual ILogger& GetLogger(std::string_view name) = 0;

  virtual ILogger& GetLogger(const Reflection::Type& type) = 0;

  // `category` refers to a value of any enumeration, and is valid during the call.
  virtual ILogger& GetLogger(Base::FormatArg category) = 0;

  ILogger& GetLogger(CategoryEnum auto category) { return GetLogger(Base::FormatArg(category)); }
};

// To be found, a provider has a public parameterless constructor and a description:
//
//   TIDEWELL_DESCRIBE(MyProvider).Implements<ILogServiceProvider>();
class ILogServiceProvider {
 public:
  virtual ~ILogServiceProvider() = default;

  virtual ILoggerFactory& LoggerFactory() = 0;
};

// Nominates a provider, which then wins over those that are merely described:
//
//   TIDEWELL_ASSEMBLY_ATTRIBUTE(ExplicitLogServiceProviderAttribute(TypeOf<MyProvider>()));
class ExplicitLogServiceProviderAttribute {
 public:
  explicit ExplicitLogServiceProviderAttribute(const Reflection::Type& type) : _type(&type) {}

  const Reflection::Type& Type() const { return *_type; }

 private:
  const Reflection::Type* _type;
};

}  // namespace Vell::Logging::Api
