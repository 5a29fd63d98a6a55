/*
 * Holds the process-wide failure handler and the diagnostic event. The handler logs to the
 * engine's console until it is replaced, and a DepotLoggerScope takes it away until its Dispose.
 */
#include "content/resources/diagnostics.h"

#include <utility>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/engine/console.h"

namespace Vantory {
namespace {

void LogFailure(const OperationHandle& failed, const std::exception_ptr& error) {
  Diagnostics::LogError(failed.DebugName() + " failed: " + Base::MessageOf(error));
}

Diagnostics::Handler& TheHandler() {
  static Base::Immortal<Diagnostics::Handler> handler(LogFailure);
  return *handler;
}

}  // namespace

Diagnostics::Handler Diagnostics::ExceptionHandler() { return TheHandler(); }

void Diagnostics::SetExceptionHandler(Handler handler) { TheHandler() = std::move(handler); }

Base::Event<const DiagnosticEvent&>& Diagnostics::Events() {
  static Base::Immortal<Base::Event<const DiagnosticEvent&>> events;
  return *events;
}

void Diagnostics::LogError(std::string_view message) { Engine::Console::LogError(message); }

// Leaves an empty handler in place while the scope lasts.
DepotLoggerScope::DepotLoggerScope() : _current(std::exchange(TheHandler(), nullptr)) {}

void DepotLoggerScope::Dispose() {
  // The test is for a stored value, not for a callable handler, so an inner scope puts back the
  // empty handler it found. Clearing _current makes a second Dispose do nothing. A handler that
  // was set in between is overwritten.
  if (_current) TheHandler() = *std::exchange(_current, std::nullopt);
}

}  // namespace Vantory
