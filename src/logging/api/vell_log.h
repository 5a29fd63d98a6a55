#pragma once

#include "logging/api/facade.h"

// Logs through the logger of the calling assembly, or through that of a category:
//
//   VELL_LOG_INFO("Loaded {Count} levels", count);
//   VELL_LOG_WARN(LogCategory::Assets, "{Key} is missing", key);
//   VELL_LOG_ERROR(exception, "The save failed");
//   VellLog::UnconditionalInfo("Logged in every build");
//
// The caller's own definitions decide which calls remain: VELL_LOGGING_ENABLED keeps all of them,
// VELL_LOGGING_WARN_ENABLED the warnings and VELL_LOGGING_ERROR_ENABLED the errors. The others
// vanish together with their arguments. A call by name, VellLog::Debug(...), follows the switches
// too; only the macros also skip evaluating the arguments. The Unconditional operations always log.
// A facade allocates nothing, and is as safe from other threads as the provider is.
#define VELL_LOG_TRACE(...) VELL_IF_LOGGING(::Vell::Logging::Api::VellLog::Trace(__VA_ARGS__))
#define VELL_LOG_DEBUG(...) VELL_IF_LOGGING(::Vell::Logging::Api::VellLog::Debug(__VA_ARGS__))
#define VELL_LOG_INFO(...) VELL_IF_LOGGING(::Vell::Logging::Api::VellLog::Info(__VA_ARGS__))
#define VELL_LOG_WARN(...) VELL_IF_WARN(::Vell::Logging::Api::VellLog::Warn(__VA_ARGS__))
#define VELL_LOG_ERROR(...) VELL_IF_ERROR(::Vell::Logging::Api::VellLog::Error(__VA_ARGS__))

namespace Vell::Logging::Api {
namespace Detail {

template <AssemblyName Caller>
struct StaticRouter {
  template <class First>
  static void Route(auto call, const First& first, const auto&... rest) {
    if constexpr (CategoryEnum<First>) {
      call(LogService::GetLogger(first), rest...);
    } else {
      call(LoggerOfAssembly<Caller>(), first, rest...);
    }
  }
};

}  // namespace Detail

// A different type in each assembly. An inline function that several assemblies share exists once
// in the process, so it should log with a category.
using VellLog = Detail::Facade<Detail::StaticRouter<TIDEWELL_ASSEMBLY_NAME>, VELL_LOGGING_KEPT>;

}  // namespace Vell::Logging::Api
