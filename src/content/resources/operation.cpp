/*
 * Drives an operation's coroutine from start to destruction. Start puts the operation in a
 * registry and resumes its body; whatever the body waits for calls Resume again, until the body is
 * done and Finish stores the outcome and raises the callbacks. Handles count the references, and
 * DropReference tears the operation down once none is left and the body has ended.
 */
#include "content/resources/operation.h"

#include <algorithm>

#include "platform/base/immortal.h"
#include "platform/base/strings.h"
#include "platform/engine/console.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/main_thread.h"

namespace Vantory {
namespace {

struct Registry {
  // Keeps an operation, and so the locals that other threads use, alive until it has ended.
  std::unordered_set<std::shared_ptr<Operation>> Running;
  // Plain pointers, so being listed keeps nothing alive. StopSharing must remove the entry before
  // the operation goes, which the destructor makes sure of.
  Base::StringMap<Operation*> Shared;
  std::uint64_t LastId = 0;
};

Registry& TheRegistry() {
  static Base::Immortal<Registry> registry;
  return *registry;
}

}  // namespace

OperationHandle Operation::Start(std::shared_ptr<Operation> operation, std::string sharingKey,
                                 FailureReport report) {
  // Taken before the body runs: if the body ends at once, this reference keeps Finish from
  // dropping the count to 0 and destroying the result.
  const OperationHandle handle(operation);
  TheRegistry().Running.insert(operation);
  // When the key is taken, the earlier entry stays and this operation's own key remains empty, so
  // that it can't erase the other's entry later.
  if (!sharingKey.empty() && TheRegistry().Shared.emplace(sharingKey, operation.get()).second) {
    operation->_sharingKey = std::move(sharingKey);
  }
  operation->_report = report;
  operation->_body.emplace(operation->Run());
  // Announced before the first Resume, in which the operation may already end and announce that.
  operation->Announce(DiagnosticEventType::Started);
  operation->Resume();
  return handle;
}

Operation* Operation::FindShared(std::string_view sharingKey) {
  const auto found = TheRegistry().Shared.find(sharingKey);
  return found == TheRegistry().Shared.end() ? nullptr : found->second;
}

Operation::Operation() : _id(++TheRegistry().LastId) {}

Operation::~Operation() { StopSharing(); }

// The callbacks refer to a local of this coroutine, which stays alive because the wait lasts until
// the last of them has run. With three dependencies, one of them done, the count starts at 2 and
// only the second callback resumes the body. Invalid handles count as done, so they are skipped
// before Get is used.
Base::Task<> Operation::WaitForAll(std::vector<OperationHandle> dependencies) {
  std::size_t unfinished = 0;
  for (const OperationHandle& dependency : dependencies) {
    _dependencies.push_back(dependency);
    if (dependency.IsDone()) continue;
    ++unfinished;
    // Not through the handle, whose callback would be dropped if someone released it.
    dependency.Get()->_completed.Subscribe([this, &unfinished] {
      if (--unfinished == 0) Resume();
    });
  }
  co_await Base::WaitUntil([&] { return unfinished == 0; });
}

Base::Task<> Operation::WaitFor(OperationHandle dependency) {
  return WaitForAll({std::move(dependency)});
}

Base::Task<std::vector<OperationHandle>> Operation::RequireInTurn(
    std::size_t count, std::function<OperationHandle(std::size_t)> start,
    std::vector<OperationHandle> started) {
  const std::size_t startedBefore = started.size();
  started.reserve(count);
  std::size_t unfinished = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= startedBefore) {
      // Dependencies started beforehand count too: with 70 of them unfinished, the next start
      // waits until 7 have ended and 63 remain.
      co_await Base::WaitUntil([&] { return unfinished < MostStartedAtOnce; });
      started.push_back(start(i));
    }
    const OperationHandle& dependency = started[i];
    _dependencies.push_back(dependency);
    if (dependency.IsDone()) continue;
    ++unfinished;
    // Not through the handle, whose callback would be dropped if someone released it.
    dependency.Get()->_completed.Subscribe([this, &unfinished] {
      --unfinished;
      // Resumes on every completion, not just the last, since the loop above may be waiting for a
      // free place.
      Resume();
    });
  }
  co_await Base::WaitUntil([&] { return unfinished == 0; });
  // Comes after the wait because the callbacks still write to the local count. The error thrown is
  // the first in list order, not in time.
  std::ranges::for_each(started, ThrowIfFailed);
  co_return started;
}

Base::Task<> Operation::RequireAll(std::vector<OperationHandle> dependencies) {
  co_await WaitForAll(dependencies);
  std::ranges::for_each(dependencies, ThrowIfFailed);
}

Base::Task<> Operation::InBackground(std::function<void()> work) {
  // Empty while the work runs; afterwards it holds an exception pointer, which is null on success.
  std::optional<std::exception_ptr> outcome;
  Engine::RunInBackground(std::move(work), [this, &outcome](std::exception_ptr error) {
    outcome = std::move(error);
    Resume();
  });
  co_await Base::WaitUntil([&] { return outcome.has_value(); });
  if (*outcome) std::rethrow_exception(*outcome);
}

void Operation::SetTransfer(std::shared_ptr<const Engine::WebRequest> transfer) {
  _transfer = std::move(transfer);
}

void Operation::ThrowIfFailed(const OperationHandle& dependency) {
  if (const auto error = dependency.OperationException()) std::rethrow_exception(error);
}

void Operation::Resume() {
  // Resuming a coroutine that isn't suspended is undefined, so a call from within the body does
  // nothing. The wake-up isn't lost, as the body tests its condition when it reaches the wait.
  // Calls after the end find no body.
  if (_isExecuting || !_body) return;
  _isExecuting = true;
  _body->Resume();
  _isExecuting = false;
  if (_body->IsDone()) Finish();
}

void Operation::Finish() {
  // Holds off destruction until every callback has run, whatever they release.
  const ScopedHandle self(NewHandle());
  TheRegistry().Running.erase(shared_from_this());
  try {
    _result = _body->Result();
    _status = OperationStatus::Succeeded;
  } catch (...) {
    _error = std::current_exception();
    _status = OperationStatus::Failed;
    // A later request for the same key then finds nothing, rather than this failure.
    StopSharing();
  }
  _body.reset();
  _transfer.reset();

  Announce(_error ? DiagnosticEventType::Failed : DiagnosticEventType::Succeeded);
  if (_error) ReportFailure(*self);
  // Moving the callbacks out also breaks a cycle: those added through a handle hold a copy of it,
  // and so this operation.
  std::exchange(_completed, {}).Raise();
  for (const OperationHandle& handle : std::exchange(_releasedWhenDone, {})) handle.Release();
}

void Operation::ReportFailure(const OperationHandle& self) const {
  // ThrowIfFailed rethrows the dependency's own exception, so an equal pointer means that the
  // failure arose there. An operation that catches it and throws a new error is reported itself.
  const bool isPassedOn = std::ranges::any_of(
      _dependencies, [this](const auto& other) { return other.OperationException() == _error; });
  if (_report == FailureReport::Silent || isPassedOn) return;
  if (const auto handler = Diagnostics::ExceptionHandler()) {
    Engine::ReportingErrors([&] { handler(self, _error); });
  }
}

void Operation::DropReference() {
  // If the last handle goes while the body runs, nothing is torn down yet. The handle in Finish
  // later takes the count from 0 to 1 and back, and that release does the rest.
  if (--_references > 0 || _status == OperationStatus::None) return;
  StopSharing();
  if (!_error) Engine::ReportingErrors([this] { Destroy(_result); });
  _result.reset();
  Announce(DiagnosticEventType::Destroyed);
  for (const OperationHandle& dependency : std::exchange(_dependencies, {})) dependency.Release();
}

void Operation::StopSharing() {
  // Emptying the key makes further calls harmless, such as the destructor's after a failure.
  if (!_sharingKey.empty()) TheRegistry().Shared.erase(std::exchange(_sharingKey, {}));
}

void Operation::Announce(DiagnosticEventType type) const {
  if (!Diagnostics::Events().HasSubscribers()) return;
  Engine::ReportingErrors([&] {
    Diagnostics::Events().Raise({type, _id, DebugName(), Engine::Time::FrameCount()});
  });
}

float Operation::Progress() const {
  if (_transfer) return _transfer->DownloadProgress();
  float sum = 0;
  for (const OperationHandle& dependency : _dependencies) sum += dependency.PercentComplete();
  // Dependencies at 1, 0.5 and 0 give 0.5. The value can fall when the body adds another
  // dependency.
  return _dependencies.empty() ? 0 : sum / _dependencies.size();
}

void Operation::AddDownloads(DownloadStatus& status,
                             std::unordered_set<const Operation*>& counted) const {
  // A dependency reached by several paths adds its bytes once.
  if (!counted.insert(this).second) return;
  status.TotalBytes += _downloadSize;
  if (_status == OperationStatus::Succeeded) {
    status.DownloadedBytes += _downloadSize;
  } else if (_transfer) {
    // Capped so that an operation never adds more than its share of the total. A failed one has no
    // transfer left and adds to the total alone.
    status.DownloadedBytes += std::min<std::int64_t>(_transfer->DownloadedBytes(), _downloadSize);
  }
  for (const OperationHandle& dependency : _dependencies) {
    if (dependency.IsValid()) dependency.Get()->AddDownloads(status, counted);
  }
}

}  // namespace Vantory
