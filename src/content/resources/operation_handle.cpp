/*
 * Gives access to an operation through a shared cell that holds the pointer to it. Copies of a
 * handle share the cell, and each filled cell stands for one counted reference, so emptying it
 * invalidates all the copies at once.
 */
#include "content/resources/operation_handle.h"

#include "content/resources/operation.h"
#include "platform/base/errors.h"
#include "platform/engine/console.h"
#include "platform/engine/main_thread.h"

namespace Vantory {

OperationHandle::OperationHandle(std::shared_ptr<Operation> operation)
    : _reference(std::make_shared<std::shared_ptr<Operation>>(std::move(operation))) {
  ++Get()->_references;
}

OperationHandle OperationHandle::Acquire() const {
  if (!IsValid()) throw Base::InvalidOperationError("The operation handle is not valid.");
  // Copies the inner pointer into a new cell, so that releasing either handle leaves the other
  // valid.
  return OperationHandle(*_reference);
}

void OperationHandle::Release() const {
  // The cell is emptied first, so a nested release through a copy does nothing. The pointer taken
  // out keeps the operation alive until DropReference returns.
  if (IsValid()) std::exchange(*_reference, nullptr)->DropReference();
}

void OperationHandle::ReleaseWhenDone() const {
  if (IsDone()) {
    Engine::PostToMainThread([handle = *this] { handle.Release(); });
  } else {
    // If a copy is released before the end, the later release finds an empty cell and does
    // nothing.
    Get()->_releasedWhenDone.push_back(*this);
  }
}

bool OperationHandle::IsDone() const { return !IsValid() || Status() != OperationStatus::None; }

OperationStatus OperationHandle::Status() const {
  return IsValid() ? Get()->_status : OperationStatus::None;
}

std::exception_ptr OperationHandle::OperationException() const {
  return IsValid() ? Get()->_error : nullptr;
}

std::string OperationHandle::ErrorMessage() const { return Base::MessageOf(OperationException()); }

// Failed and invalid handles give 1 as well, and Get can't be null once IsDone is false.
float OperationHandle::PercentComplete() const { return IsDone() ? 1 : Get()->Progress(); }

DownloadStatus OperationHandle::GetDownloadStatus() const {
  DownloadStatus status;
  std::unordered_set<const Operation*> counted;
  if (IsValid()) Get()->AddDownloads(status, counted);
  return status;
}

std::string OperationHandle::DebugName() const { return IsValid() ? Get()->DebugName() : ""; }

bool OperationHandle::IsInstantiation() const { return IsValid() && Get()->IsInstantiation(); }

std::shared_ptr<Engine::Object> OperationHandle::ResultObject() const {
  // The cast needs the exact stored type, which is why AsResult stores every object pointer as one
  // to the base class.
  const auto* object = std::any_cast<std::shared_ptr<Engine::Object>>(&AnyResult());
  return object ? *object : nullptr;
}

Base::Subscription OperationHandle::OnCompleted(
    std::function<void(const OperationHandle&)> callback) const {
  auto notify = [handle = *this, callback = std::move(callback)] {
    if (handle.IsValid()) Engine::ReportingErrors([&] { callback(handle); });
  };
  if (!IsDone()) return Get()->_completed.Subscribe(std::move(notify));
  notify();
  return {};
}

Base::WaitUntil OperationHandle::operator co_await() const {
  // The copy shares the cell, so releasing the handle elsewhere also fulfils the condition.
  const auto isDone = [handle = *this] { return handle.IsDone(); };
  return Base::WaitUntil(isDone);
}

const std::any& OperationHandle::AnyResult() const {
  // Lets an invalid handle return a reference too.
  static const std::any none;
  return IsValid() ? Get()->_result : none;
}

}  // namespace Vantory
