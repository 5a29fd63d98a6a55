#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "logging/api/log_service.h"
#include "logging/api/provider.h"
#include "platform/reflection/assembly.h"

// What the three facades are made of.
namespace Vell::Logging::Api::Detail {

// An assembly's name as a template argument. It becomes part of the name of every function that
// depends on the caller, so the dynamic linker cannot give one module another module's copy.
template <std::size_t Size>
struct AssemblyName {
  constexpr AssemblyName(const char (&text)[Size]) { std::copy_n(text, Size, Text); }

  char Text[Size];
};

template <AssemblyName Caller>
ILogger& LoggerOfAssembly() {
  static const Reflection::Assembly& assembly = Reflection::Assembly::Register(Caller.Text);
  return LogService::GetLogger(AssemblyUtils::GetAssemblyName(assembly));
}

// Which levels a caller's own definitions keep. It is part of each facade's type, so that callers
// that were built with different switches never share a copy of an operation.
struct KeptLevels {
  bool All;
  bool Warn;
  bool Error;
};

// The operations of a facade. `Router::Route(call, args...)` picks a logger by the leading
// arguments, and calls `call` with that logger and the others. An operation of a level that
// `Kept` leaves out does nothing, though it is called by its own name.
template <class Router, KeptLevels Kept>
class Facade {
 public:
  static void Trace(const auto&... args) {
    if constexpr (Kept.All) {
      Router::Route([](ILogger& logger, const auto&... rest) { logger.Trace(rest...); }, args...);
    }
  }
  static void Debug(const auto&... args) {
    if constexpr (Kept.All) {
      Router::Route([](ILogger& logger, const auto&... rest) { logger.Debug(rest...); }, args...);
    }
  }
  static void Info(const auto&... args) {
    if constexpr (Kept.All) {
      Router::Route([](ILogger& logger, const auto&... rest) { logger.Info(rest...); }, args...);
    }
  }
  static void Warn(const auto&... args) {
    if constexpr (Kept.Warn) {
      Router::Route([](ILogger& logger, const auto&... rest) { logger.Warn(rest...); }, args...);
    }
  }
  static void Error(const auto&... args) {
    if constexpr (Kept.Error) {
      Router::Route([](ILogger& logger, const auto&... rest) { logger.Error(rest...); }, args...);
    }
  }

  static void UnconditionalTrace(const auto&... args) {
    Router::Route(PlainMessage{Level::Trace}, args...);
  }
  static void UnconditionalDebug(const auto&... args) {
    Router::Route(PlainMessage{Level::Debug}, args...);
  }
  static void UnconditionalInfo(const auto&... args) {
    Router::Route(PlainMessage{Level::Info}, args...);
  }
  static void UnconditionalWarn(const auto&... args) {
    Router::Route(PlainMessage{Level::Warn}, args...);
  }
  static void UnconditionalError(const auto&... args) {
    Router::Route(PlainMessage{Level::Error}, args...);
  }

 private:
  struct PlainMessage {
    void operator()(ILogger& logger, std::string_view message) const {
      logger.Log(At, message, {});
    }

    Level At;
  };
};

}  // namespace Vell::Logging::Api::Detail

// A call that is switched off is still checked by the compiler, but nothing of it is evaluated.
#define VELL_LOGGING_REMOVED(...) static_cast<void>(sizeof((__VA_ARGS__, 0)))

#if defined(VELL_LOGGING_ENABLED)
#define VELL_IF_LOGGING(...) __VA_ARGS__
#define VELL_LOGGING_KEEPS_ALL true
#else
#define VELL_IF_LOGGING(...) VELL_LOGGING_REMOVED(__VA_ARGS__)
#define VELL_LOGGING_KEEPS_ALL false
#endif

#if defined(VELL_LOGGING_ENABLED) || defined(VELL_LOGGING_WARN_ENABLED)
#define VELL_IF_WARN(...) __VA_ARGS__
#define VELL_LOGGING_KEEPS_WARN true
#else
#define VELL_IF_WARN(...) VELL_LOGGING_REMOVED(__VA_ARGS__)
#define VELL_LOGGING_KEEPS_WARN false
#endif

#if defined(VELL_LOGGING_ENABLED) || defined(VELL_LOGGING_ERROR_ENABLED)
#define VELL_IF_ERROR(...) __VA_ARGS__
#define VELL_LOGGING_KEEPS_ERROR true
#else
#define VELL_IF_ERROR(...) VELL_LOGGING_REMOVED(__VA_ARGS__)
#define VELL_LOGGING_KEEPS_ERROR false
#endif

// The levels that the including file's definitions keep.
#define VELL_LOGGING_KEPT                                                     \
  ::Vell::Logging::Api::Detail::KeptLevels {                                  \
    VELL_LOGGING_KEEPS_ALL, VELL_LOGGING_KEEPS_WARN, VELL_LOGGING_KEEPS_ERROR \
  }
