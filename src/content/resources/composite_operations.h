#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/resources/operation.h"

// Operations that are made of values and of other operations. Main thread only.
namespace Vantory {
namespace Detail {

template <class T>
class FunctionOperation final : public TypedOperation<T> {
 public:
  using Body = std::function<Base::Task<T>(Operation&)>;

  FunctionOperation(std::string debugName, Body body)
      : _debugName(std::move(debugName)), _body(std::move(body)) {}

  std::string DebugName() const override { return _debugName; }

 private:
  Base::Task<T> Execute() override { return _body(*this); }

  std::string _debugName;
  Body _body;
};

}  // namespace Detail

// Starts an operation whose body is a coroutine. The operation keeps the body's captures alive.
template <class T>
Handle<T> RunOperation(std::string debugName, typename Detail::FunctionOperation<T>::Body body) {
  return StartOperation<Detail::FunctionOperation<T>>(std::move(debugName), std::move(body));
}

// An operation that has succeeded already.
template <class T>
Handle<T> CompletedOperation(T result) {
  return RunOperation<T>(
      "Completed", [result = std::move(result)](Operation&) -> Base::Task<T> { co_return result; });
}

// An operation that has failed already.
template <class T>
Handle<T> FailedOperation(std::string debugName, std::exception_ptr error) {
  return RunOperation<T>(std::move(debugName), [error](Operation&) -> Base::Task<T> {
    std::rethrow_exception(error);
    co_return T();
  });
}

// Starts `next` when the dependency has ended, in success or not, and ends as that does. It takes a
// reference of its own to the dependency.
template <class T>
Handle<T> ChainOperation(const OperationHandle& dependency, std::function<Handle<T>()> next) {
  return RunOperation<T>("Chain(" + dependency.DebugName() + ")",
                         [first = dependency.Acquire(), next](Operation& self) -> Base::Task<T> {
                           co_await self.WaitFor(first);
                           co_return co_await self.Require(next());
                         });
}

// Takes the members' references over, and ends when they all have: with their results in order, or
// with the first error. `onResult` is called for each member as it succeeds.
template <class T>
Handle<std::vector<T>> GroupOperation(std::vector<OperationHandle> members,
                                      std::function<void(const T&)> onResult = nullptr) {
  for (const OperationHandle& member : members) {
    if (!onResult) break;
    Handle<T>(member).OnCompleted([onResult](const Handle<T>& done) {
      if (done.Succeeded()) onResult(done.Result());
    });
  }
  return RunOperation<std::vector<T>>(
      "Group", [members = std::move(members)](Operation& self) -> Base::Task<std::vector<T>> {
        co_await self.RequireAll(members);
        std::vector<T> results;
        for (const OperationHandle& member : members) results.push_back(Handle<T>(member).Result());
        co_return results;
      });
}

}  // namespace Vantory
