#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "content/resources/operation_handle.h"
#include "platform/base/enum_names.h"
#include "platform/base/event.h"

namespace Vantory {

enum class DiagnosticEventType { Started, Succeeded, Failed, Destroyed };
TIDEWELL_ENUM(DiagnosticEventType, Started, Succeeded, Failed, Destroyed)

// One step in the life of an operation.
struct DiagnosticEvent {
  DiagnosticEventType Type;
  std::uint64_t OperationId = 0;
  std::string DebugName;
  std::uint64_t Frame = 0;
};

// How the content system tells what it does, and what goes wrong. Main thread only.
class Diagnostics {
 public:
  using Handler = std::function<void(const OperationHandle& failed, const std::exception_ptr&)>;

  // The one handler that hears of each failure, before the completion callbacks of the operation
  // where it arose, and not again from those that pass it on. The first one writes to the console.
  // It may be empty.
  static Handler ExceptionHandler();
  static void SetExceptionHandler(Handler handler);

  static Base::Event<const DiagnosticEvent&>& Events();

  // The content system's error log.
  static void LogError(std::string_view message);
};

// Suspends the exception handler, and puts it back when it is disposed or destroyed.
class DepotLoggerScope {
 public:
  DepotLoggerScope();
  DepotLoggerScope(const DepotLoggerScope&) = delete;
  DepotLoggerScope& operator=(const DepotLoggerScope&) = delete;
  ~DepotLoggerScope() { Dispose(); }

  void Dispose();

 private:
  std::optional<Diagnostics::Handler> _current;
};

}  // namespace Vantory
