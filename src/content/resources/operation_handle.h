#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"
#include "platform/base/task.h"
#include "platform/engine/object.h"

namespace Vantory {

class Operation;

enum class OperationStatus { None, Succeeded, Failed };
TIDEWELL_ENUM(OperationStatus, None, Succeeded, Failed)

// The bundles that an operation has to download. Those that were at hand do not count.
struct DownloadStatus {
  std::int64_t TotalBytes = 0;
  std::int64_t DownloadedBytes = 0;
};

// Stands for one reference to an operation, which keeps its result loaded. Copies share that
// reference: releasing one makes them all invalid. Dropping a handle does not release it; for that
// there is ScopedHandle. An invalid handle is done, and has no status, result or error.
//
// An operation runs to its end even when all its handles are released. Main thread only.
class OperationHandle {
 public:
  // An invalid handle.
  OperationHandle() = default;

  bool IsValid() const { return Get() != nullptr; }

  // A new reference to the same operation. Raises an InvalidOperationError when invalid.
  [[nodiscard]] OperationHandle Acquire() const;

  // Does nothing the second time.
  void Release() const;

  // Releases it after the completion callbacks; or, when it is done already, in the next frame.
  void ReleaseWhenDone() const;

  bool IsDone() const;

  // None while it runs.
  OperationStatus Status() const;
  bool Succeeded() const { return Status() == OperationStatus::Succeeded; }

  // Why it failed, or null.
  std::exception_ptr OperationException() const;
  std::string ErrorMessage() const;

  // From 0 to 1.
  float PercentComplete() const;
  DownloadStatus GetDownloadStatus() const;

  std::string DebugName() const;

  // Whether the operation made an instance, rather than loading an asset.
  bool IsInstantiation() const;

  // The result when it is an engine object, or null.
  std::shared_ptr<Engine::Object> ResultObject() const;

  // Calls back with this handle when the operation ends, or at once when it has ended. Nothing is
  // called for a handle that is invalid by then. An error that the callback throws is reported on
  // the console.
  Base::Subscription OnCompleted(std::function<void(const OperationHandle&)> callback) const;

  // In a routine or task: goes on when it is done, whether it succeeded or not.
  Base::WaitUntil operator co_await() const;

  // Whether both stand for the same reference.
  friend bool operator==(const OperationHandle&, const OperationHandle&) = default;

 protected:
  // Empty unless the operation succeeded.
  const std::any& AnyResult() const;

 private:
  friend class Operation;

  explicit OperationHandle(std::shared_ptr<Operation> operation);

  Operation* Get() const { return _reference ? _reference->get() : nullptr; }

  std::shared_ptr<std::shared_ptr<Operation>> _reference;
};

template <class T>
concept ObjectPointer = std::same_as<T, std::shared_ptr<typename T::element_type>> &&
    std::derived_from<typename T::element_type, Engine::Object>;

// A handle whose result is a T. It converts to the untyped handle, which shares its reference.
template <class T>
class Handle : public OperationHandle {
 public:
  Handle() = default;
  explicit Handle(OperationHandle untyped) : OperationHandle(std::move(untyped)) {}

  [[nodiscard]] Handle Acquire() const { return Handle(OperationHandle::Acquire()); }

  // An empty T unless the operation succeeded with a T.
  T Result() const {
    if constexpr (ObjectPointer<T>) {
      return std::dynamic_pointer_cast<typename T::element_type>(ResultObject());
    } else {
      const T* result = std::any_cast<T>(&AnyResult());
      return result ? *result : T();
    }
  }

  Base::Subscription OnCompleted(std::function<void(const Handle&)> callback) const {
    return OperationHandle::OnCompleted(
        [callback = std::move(callback)](const OperationHandle& done) { callback(Handle(done)); });
  }
};

template <class T>
using AssetHandle = Handle<std::shared_ptr<T>>;

// Owns a handle, and releases it at the end of its scope:
//
//   const ScopedHandle logo(LoadAssetAsync<Engine::Texture>("logo"));
//   co_await *logo;
//   if (logo->Succeeded()) Show(logo->Result());
template <std::derived_from<OperationHandle> HandleType = OperationHandle>
class [[nodiscard]] ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(HandleType handle) : _handle(std::move(handle)) {}
  ScopedHandle(ScopedHandle&& other) noexcept = default;
  ScopedHandle& operator=(ScopedHandle other) noexcept {
    std::swap(_handle, other._handle);
    return *this;
  }
  ~ScopedHandle() { Dispose(); }

  const HandleType& operator*() const { return _handle; }
  const HandleType* operator->() const { return &_handle; }

  void Dispose() { _handle.Release(); }

 private:
  HandleType _handle;
};

}  // namespace Vantory
