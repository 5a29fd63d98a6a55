#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "content/resources/diagnostics.h"
#include "content/resources/operation_handle.h"
#include "platform/base/task.h"
#include "platform/engine/web_request.h"

namespace Vantory {

// Whether the exception handler hears of a failure. A load that may well fail is silent.
enum class FailureReport { Reported, Silent };

// A piece of asynchronous work, written as a coroutine: what it returns is the result, and what it
// throws is the failure. It is resumed as soon as the thing it waits for has happened, not once a
// frame. It is destroyed when it has ended and its last handle is released. Main thread only.
class Operation : public std::enable_shared_from_this<Operation> {
 public:
  // Runs it up to its first wait. With a sharing key, FindShared gives it to others until it fails
  // or is destroyed.
  static OperationHandle Start(std::shared_ptr<Operation> operation, std::string sharingKey = {},
                               FailureReport report = FailureReport::Reported);

  // The operation with that key, or null.
  static Operation* FindShared(std::string_view sharingKey);

  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
  virtual ~Operation();

  virtual std::string DebugName() const = 0;

  // A new reference to an operation that is running, or that has a valid handle.
  OperationHandle NewHandle() { return OperationHandle(shared_from_this()); }

  // All that follows is for the operation's own coroutine.

  // Takes the references over until this operation is destroyed, and waits for them all to end.
  Base::Task<> WaitForAll(std::vector<OperationHandle> dependencies);
  Base::Task<> WaitFor(OperationHandle dependency);

  // The same, and then throws the error of the first one that failed.
  Base::Task<> RequireAll(std::vector<OperationHandle> dependencies);

  // Starts the operations that `start` gives for 0 to count - 1 in turn, with at most
  // MostStartedAtOnce of them unfinished at a time, so that a long list holds little while it
  // waits and no frame starts it all; and then waits for them all and throws as RequireAll does.
  // The first of them may have been started already. Returns their handles in order.
  static constexpr std::size_t MostStartedAtOnce = 64;
  Base::Task<std::vector<OperationHandle>> RequireInTurn(
      std::size_t count, std::function<OperationHandle(std::size_t)> start,
      std::vector<OperationHandle> started = {});

  template <class T>
  Base::Task<T> Require(Handle<T> dependency) {
    co_await WaitFor(dependency);
    ThrowIfFailed(dependency);
    co_return dependency.Result();
  }

  // Runs the work on a worker thread and passes its error on. The work may refer to the
  // coroutine's locals, which outlive it.
  Base::Task<> InBackground(std::function<void()> work);

  // Waits for the event to be raised.
  template <class... Args>
  Base::Task<> WaitForEvent(Base::Event<Args...>& event) {
    bool wasRaised = false;
    const Base::ScopedSubscription subscription = event.Subscribe([&](Args...) {
      wasRaised = true;
      Resume();
    });
    co_await Base::WaitUntil([&] { return wasRaised; });
  }

  // What the progress and the download status are taken from.
  void SetTransfer(std::shared_ptr<const Engine::WebRequest> transfer);
  void SetDownloadSize(std::int64_t bytes) { _downloadSize = bytes; }

 protected:
  Operation();

  // Whether every handle to it has been released.
  bool IsAbandoned() const { return _references == 0; }

  // A result in the form in which handles look for it.
  template <class T>
  static std::any AsResult(T value) {
    if constexpr (ObjectPointer<T>) {
      return std::shared_ptr<Engine::Object>(std::move(value));
    } else {
      return value;
    }
  }

 private:
  friend class OperationHandle;

  virtual Base::Task<std::any> Run() = 0;

  // Gives up what the result holds, before the dependencies are released. Only after a success.
  virtual void Destroy(const std::any& /*result*/) {}

  virtual bool IsInstantiation() const { return false; }

  static void ThrowIfFailed(const OperationHandle& dependency);

  void Resume();
  void Finish();
  void ReportFailure(const OperationHandle& self) const;
  void DropReference();
  void StopSharing();
  void Announce(DiagnosticEventType type) const;
  float Progress() const;
  void AddDownloads(DownloadStatus& status, std::unordered_set<const Operation*>& counted) const;

  std::uint64_t _id;
  int _references = 0;
  OperationStatus _status = OperationStatus::None;
  std::any _result;
  std::exception_ptr _error;
  std::optional<Base::Task<std::any>> _body;
  bool _isExecuting = false;
  FailureReport _report = FailureReport::Reported;
  std::string _sharingKey;
  std::vector<OperationHandle> _dependencies;
  std::vector<OperationHandle> _releasedWhenDone;
  std::shared_ptr<const Engine::WebRequest> _transfer;
  std::int64_t _downloadSize = 0;
  Base::Event<> _completed;
};

// An operation whose result is a T.
template <class T>
class TypedOperation : public Operation {
 public:
  using ResultType = T;

 private:
  virtual Base::Task<T> Execute() = 0;

  Base::Task<std::any> Run() final {
    T result = co_await Execute();
    co_return AsResult(std::move(result));
  }
};

// Makes an operation, starts it and returns its first handle.
template <class OperationType, class... Args>
Handle<typename OperationType::ResultType> StartOperation(Args&&... args) {
  return Handle<typename OperationType::ResultType>(
      Operation::Start(std::make_shared<OperationType>(std::forward<Args>(args)...)));
}

}  // namespace Vantory
