/*
 * Holds waiting web requests in one queue per priority and chooses which is served next. Next and
 * RemoveNext scan the queues in index order and take the front of the first one that is neither
 * paused nor empty. IndexOf numbers the priorities backwards, so the last entry of
 * ResourcePriorities is served first. Clearing empties the queues before it completes the removed
 * requests with null, because their callbacks may call back into this object.
 */
#include "content/webqueue/priority_web_request_status.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/engine/console.h"

namespace Vantory {
namespace {

using Data = PriorityWebRequestStatus::PriorityWebRequestData;

// A callback's error is passed on only at the end, so that no request is left without an answer.
void GiveUp(const Data::List& operations) {
  std::exception_ptr firstError;
  for (const QueueOperationPtr& operation : operations) {
    try {
      operation->Complete(nullptr);
    } catch (...) {
      // Keeps the first error. Later ones are dropped, since just one can be rethrown.
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace

// The pointer is copied before the pop, so the operation outlives its list node. An empty queue
// gives null.
QueueOperationPtr Data::RemoveFront() {
  QueueOperationPtr front = Next();
  if (front) QueuedOperations.pop_front();
  return front;
}

// Compares addresses: an equal location held in another object is not found. Gives the queue's end
// when there is no match.
Data::List::iterator Data::Find(const ResourceLocation& location) {
  return std::ranges::find(QueuedOperations, &location,
                           [](const auto& operation) { return operation->Location().get(); });
}

Data& PriorityWebRequestStatus::GetResourcePriorityData(ResourcePriority priority) {
  return _queue[IndexOf(priority)];
}

bool PriorityWebRequestStatus::AreAllPrioritiesPaused() const {
  return std::ranges::all_of(_queue, &Data::IsPaused);
}

bool PriorityWebRequestStatus::IsAnyPaused() const {
  return std::ranges::any_of(_queue, &Data::IsPaused);
}

bool PriorityWebRequestStatus::IsPriorityPaused(ResourcePriority priority) const {
  return _queue[IndexOf(priority)].IsPaused;
}

// Pausing only keeps a queue from being served. Its requests stay, and new ones can still be
// added.
void PriorityWebRequestStatus::SetAllPrioritiesPaused(bool paused) {
  for (Data& data : _queue) data.IsPaused = paused;
}

void PriorityWebRequestStatus::SetIsPriorityPaused(ResourcePriority priority, bool paused) {
  GetResourcePriorityData(priority).IsPaused = paused;
}

bool PriorityWebRequestStatus::HasQueuedRequests(ResourcePriority priority) const {
  return !_queue[IndexOf(priority)].IsEmpty();
}

void PriorityWebRequestStatus::AddFirst(QueueOperationPtr operation) {
  // The priority is read before the pointer is moved into the list, after which it would be null.
  Data& data = GetResourcePriorityData(operation->Priority());
  data.QueuedOperations.push_front(std::move(operation));
}

void PriorityWebRequestStatus::AddLast(QueueOperationPtr operation) {
  Data& data = GetResourcePriorityData(operation->Priority());
  data.QueuedOperations.push_back(std::move(operation));
}

// Only looks. RemoveNext picks by the same test, so it takes this very request if nothing has
// changed in between. Null means that each queue is paused or empty.
QueueOperationPtr PriorityWebRequestStatus::Next() const {
  const auto served = std::ranges::find_if(_queue, CanServe);
  return served == _queue.end() ? nullptr : served->Next();
}

QueueOperationPtr PriorityWebRequestStatus::RemoveNext() {
  const auto served = std::ranges::find_if(_queue, CanServe);
  return served == _queue.end() ? nullptr : served->RemoveFront();
}

void PriorityWebRequestStatus::Clear() {
  Data::List all;
  // Splicing moves the nodes and leaves each queue empty, paused ones included. A request that a
  // callback adds during GiveUp therefore lands in a live queue and is not completed here. The
  // pause flags stay as they are.
  for (Data& data : _queue) all.splice(all.end(), data.QueuedOperations);
  GiveUp(all);
}

void PriorityWebRequestStatus::Clear(ResourcePriority priority) {
  GiveUp(std::exchange(GetResourcePriorityData(priority).QueuedOperations, {}));
}

// The request joins the back of its new queue, behind those already waiting there. If it is not in
// the previous queue, the miss is only logged and nothing moves.
void PriorityWebRequestStatus::OnPriorityChanged(const ResourceLocation& location,
                                                 ResourcePriority previous,
                                                 ResourcePriority current) {
  Data& from = GetResourcePriorityData(previous);
  Data::List& to = GetResourcePriorityData(current).QueuedOperations;
  if (const auto found = from.Find(location); found != from.QueuedOperations.end()) {
    // Relinks the node without copying it. This also works when both priorities are the same, and
    // then sends the request to the back of its own queue.
    to.splice(to.end(), from.QueuedOperations, found);
  } else {
    Engine::Console::Log("Did not find Resource Location for web request: " +
                         location.PrimaryKey() + " for moving the priority");
  }
}

int PriorityWebRequestStatus::IndexOf(ResourcePriority priority) {
  const auto found = std::ranges::find(ResourcePriorities, priority);
  if (found == ResourcePriorities.end()) throw std::out_of_range("There is no such priority.");
  // With three priorities, the one listed first gets 3 - 0 - 1 = 2 and the last gets 3 - 2 - 1 =
  // 0.
  return static_cast<int>(ResourcePriorities.end() - found) - 1;
}

bool PriorityWebRequestStatus::CanServe(const Data& data) {
  return !data.IsPaused && !data.IsEmpty();
}

int PriorityWebRequestStatus::CountWhere(bool isPaused) const {
  int count = 0;
  // The comparison binds before the conditional. With 2 requests in a paused queue and 3 and 1 in
  // unpaused ones, asking for false gives 4 and for true gives 2.
  for (const Data& data : _queue) count += data.IsPaused == isPaused ? data.Count() : 0;
  return count;
}

}  // namespace Vantory
