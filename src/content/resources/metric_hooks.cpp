/*
 * Passes named events to the subscribers of two hooks, one for starts and one for ends. A hook's
 * recursive mutex is held while its handlers run, so a handler may use the same hook again on its
 * own thread, while other threads wait.
 */
#include "content/resources/metric_hooks.h"

#include <utility>

#include "platform/base/immortal.h"
#include "platform/engine/console.h"

namespace Vantory {

MetricHooks::Hook::Token MetricHooks::Hook::Subscribe(Event::Handler handler) {
  const std::lock_guard lock(_mutex);
  Token token;
  token._subscription = _event.Subscribe(std::move(handler));
  return token;
}

void MetricHooks::Hook::Unsubscribe(Token token) {
  const std::lock_guard lock(_mutex);
  token._subscription.Unsubscribe();
}

void MetricHooks::Hook::Raise(std::string_view eventName, Tags tags) {
  const std::lock_guard lock(_mutex);
  _event.Raise(eventName, tags);
}

bool MetricHooks::Hook::HasSubscribers() {
  const std::lock_guard lock(_mutex);
  return _event.HasSubscribers();
}

void MetricHooks::Hook::Clear() {
  const std::lock_guard lock(_mutex);
  _event.Clear();
}

MetricHooks::Scope::Scope(std::string eventName) : _eventName(std::move(eventName)) {
  Start(_eventName);
}

MetricHooks::Scope::~Scope() {
  // An exception that left a destructor would end the program, so errors from end handlers are
  // caught here.
  Engine::ReportingErrors([this] { Dispose(); });
}

void MetricHooks::Scope::Dispose() {
  // The flag is set before the event is raised, so if a handler throws, the destructor doesn't
  // raise the end a second time.
  if (!std::exchange(_hasEnded, true)) End(_eventName);
}

MetricHooks::Hook& MetricHooks::StartCallbackHook() {
  static Base::Immortal<Hook> hook;
  return *hook;
}

MetricHooks::Hook& MetricHooks::EndCallbackHook() {
  static Base::Immortal<Hook> hook;
  return *hook;
}

void MetricHooks::ClearHooks() {
  StartCallbackHook().Clear();
  EndCallbackHook().Clear();
}

void MetricHooks::Start(std::string_view eventName, Tags tags) {
  StartCallbackHook().Raise(eventName, tags);
}

void MetricHooks::End(std::string_view eventName, Tags tags) {
  EndCallbackHook().Raise(eventName, tags);
}

void MetricHooks::RaiseFor(Hook& hook, const std::type_info& caller, std::string_view eventName,
                           Tags tags) {
  // Checking first avoids building the joined string for nobody. A type named Loader and the event
  // Read give "Loader:Read".
  if (hook.HasSubscribers()) hook.Raise(Base::TypeName(caller).append(":").append(eventName), tags);
}

}  // namespace Vantory
