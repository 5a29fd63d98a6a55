#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace Base {
namespace Detail {

// Where a chain of tasks that await one another stands still, and what it is waiting for.
struct Suspension {
  std::coroutine_handle<> Innermost;
  const std::function<bool()>* Condition = nullptr;
};

struct TaskPromiseBase {
  struct ReturnToAwaiter : std::suspend_always {
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> task) noexcept {
      return task.promise().Awaiter;
    }
  };

  std::suspend_always initial_suspend() { return {}; }
  ReturnToAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { Error = std::current_exception(); }

  Suspension Own;
  Suspension* Chain = &Own;  // That of the outermost task.
  std::coroutine_handle<> Awaiter = std::noop_coroutine();
  std::exception_ptr Error;
};

template <class T>
struct TaskPromise : TaskPromiseBase {
  void return_value(T value) { Value = std::move(value); }
  T Take() { return std::move(*Value); }
  std::optional<T> Value;
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  void return_void() {}
  void Take() {}
};

}  // namespace Detail

// A coroutine that does nothing until it is awaited by another task or resumed by its owner.
// Nothing else ever resumes it, so destroying a suspended task is always safe: its locals, and the
// tasks that it awaits, are destroyed with it.
template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : Detail::TaskPromise<T> {
    Task get_return_object() {
      const auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
      this->Own.Innermost = handle;
      return Task(handle);
    }
  };

  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&&) = delete;
  ~Task() {
    if (_handle) _handle.destroy();
  }

  bool IsDone() const { return _handle.done(); }

  // Runs on to the next suspension, unless the awaited condition is still false.
  void Resume() {
    const Detail::Suspension& at = _handle.promise().Own;
    if (!IsDone() && (!at.Condition || (*at.Condition)())) at.Innermost.resume();
  }

  // What the finished task returned. Rethrows the error that ended it, if one did.
  T Result() {
    if (_handle.promise().Error) std::rethrow_exception(_handle.promise().Error);
    return _handle.promise().Take();
  }

  bool await_ready() const { return false; }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> awaiter) {
    _handle.promise().Awaiter = awaiter;
    _handle.promise().Chain = awaiter.promise().Chain;
    return _handle;
  }
  T await_resume() { return Result(); }

 private:
  explicit Task(std::coroutine_handle<promise_type> handle) : _handle(handle) {}

  std::coroutine_handle<promise_type> _handle;
};

// Awaited in a task: suspends it until its owner next resumes it.
struct Yield : std::suspend_always {
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> task) {
    *task.promise().Chain = {task, nullptr};
  }
};

// Awaited in a task: goes on at once when the condition holds, else at the first resumption when it
// does. A condition made in the co_await itself must capture by reference or hold nothing that
// needs destroying, since GCC 12 miscompiles any other there; one that captures by value is named
// first and passed by name.
class WaitUntil {
 public:
  template <class Condition>
  requires std::is_invocable_r_v<bool, Condition&>
  explicit WaitUntil(Condition&& condition) : _condition(std::forward<Condition>(condition)) {
    static_assert(std::is_lvalue_reference_v<Condition> ||
                      std::is_trivially_copyable_v<std::remove_cvref_t<Condition>>,
                  "Base::WaitUntil: a condition that captures by value must be named first, "
                  "because GCC 12 miscompiles one that is made in the co_await. "
                  "Write `const auto isDone = [request] { return request->IsComplete(); };` and "
                  "then `co_await Base::WaitUntil(isDone);`, or capture by reference: [&].");
  }

  bool await_ready() const { return _condition(); }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> task) {
    *task.promise().Chain = {task, &_condition};
  }
  void await_resume() const {}

 private:
  std::function<bool()> _condition;
};

}  // namespace Base
