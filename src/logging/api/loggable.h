#pragma once

#include <type_traits>

#include "logging/api/facade.h"

// Logging for classes that choose their logger by a marker interface. The first argument points to
// such an object; only its type matters, so it may be null. The rest, and the switches, are as in
// vell_log.h.
//
//   class Door : public IVellLoggable<Door> {
//     void Open() { VELL_LOGGABLE_INFO(this, "Opened by {Player}", _player); }
//   };
#define VELL_LOGGABLE_TRACE(...) \
  VELL_IF_LOGGING(::Vell::Logging::Api::LoggableExtensions::Trace(__VA_ARGS__))
#define VELL_LOGGABLE_DEBUG(...) \
  VELL_IF_LOGGING(::Vell::Logging::Api::LoggableExtensions::Debug(__VA_ARGS__))
#define VELL_LOGGABLE_INFO(...) \
  VELL_IF_LOGGING(::Vell::Logging::Api::LoggableExtensions::Info(__VA_ARGS__))
#define VELL_LOGGABLE_WARN(...) \
  VELL_IF_WARN(::Vell::Logging::Api::LoggableExtensions::Warn(__VA_ARGS__))
#define VELL_LOGGABLE_ERROR(...) \
  VELL_IF_ERROR(::Vell::Logging::Api::LoggableExtensions::Error(__VA_ARGS__))

// The same for an IVellCategoryLoggable, with the category as the second argument.
#define VELL_CATEGORY_TRACE(...) \
  VELL_IF_LOGGING(::Vell::Logging::Api::CategoryLoggableExtensions::Trace(__VA_ARGS__))
#define VELL_CATEGORY_DEBUG(...) \
  VELL_IF_LOGGING(::Vell::Logging::Api::CategoryLoggableExtensions::Debug(__VA_ARGS__))
#define VELL_CATEGORY_INFO(...) \
  VELL_IF_LOGGING(::Vell::Logging::Api::CategoryLoggableExtensions::Info(__VA_ARGS__))
#define VELL_CATEGORY_WARN(...) \
  VELL_IF_WARN(::Vell::Logging::Api::CategoryLoggableExtensions::Warn(__VA_ARGS__))
#define VELL_CATEGORY_ERROR(...) \
  VELL_IF_ERROR(::Vell::Logging::Api::CategoryLoggableExtensions::Error(__VA_ARGS__))

namespace Vell::Logging::Api {

// Chooses the logger of the type T, whatever the object's own type is. IVellLoggable<> chooses that
// of the calling assembly.
template <class T = void>
class IVellLoggable {};

// Chooses the logger of the category that is passed with each call.
template <CategoryEnum TEnum>
class IVellCategoryLoggable {};

namespace Detail {

template <AssemblyName Caller>
struct LoggableRouter {
  template <class T>
  static void Route(auto call, const IVellLoggable<T>*, const auto&... rest) {
    if constexpr (std::is_void_v<T>) {
      call(LoggerOfAssembly<Caller>(), rest...);
    } else {
      call(LogService::GetLogger(Reflection::TypeOf<T>()), rest...);
    }
  }
};

struct CategoryRouter {
  template <CategoryEnum TEnum>
  static void Route(auto call, const IVellCategoryLoggable<std::type_identity_t<TEnum>>*,
                    TEnum category, const auto&... rest) {
    call(LogService::GetLogger(category), rest...);
  }
};

}  // namespace Detail

using LoggableExtensions =
    Detail::Facade<Detail::LoggableRouter<TIDEWELL_ASSEMBLY_NAME>, VELL_LOGGING_KEPT>;
using CategoryLoggableExtensions = Detail::Facade<Detail::CategoryRouter, VELL_LOGGING_KEPT>;

}  // namespace Vell::Logging::Api
