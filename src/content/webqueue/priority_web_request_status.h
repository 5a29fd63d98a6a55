#pragma once

#include <array>
#include <list>

#include "content/webqueue/queue_operation.h"

namespace Vantory {

// The requests that wait, in one first-in-first-out queue for each priority. A value that is not a
// priority raises std::out_of_range. Main thread only.
class PriorityWebRequestStatus {
 public:
  static constexpr std::array ResourcePriorities = {ResourcePriority::Low, ResourcePriority::Medium,
                                                    ResourcePriority::High,
                                                    ResourcePriority::VeryHigh};

  struct PriorityWebRequestData {
    using List = std::list<QueueOperationPtr>;

    bool IsEmpty() const { return QueuedOperations.empty(); }
    int Count() const { return static_cast<int>(QueuedOperations.size()); }

    // The oldest operation, or null.
    QueueOperationPtr Next() const { return IsEmpty() ? nullptr : QueuedOperations.front(); }
    QueueOperationPtr RemoveFront();

    // The oldest operation for that very location, or the end.
    List::iterator Find(const ResourceLocation& location);

    ResourcePriority Priority;
    bool IsPaused = false;
    List QueuedOperations;
  };

  // By priority, or by place in the serving order, where VeryHigh is 0.
  PriorityWebRequestData& GetResourcePriorityData(ResourcePriority priority);
  PriorityWebRequestData& GetResourcePriorityData(int index) { return _queue.at(index); }

  bool AreAllPrioritiesPaused() const;
  bool IsAnyPaused() const;
  bool IsPriorityPaused(ResourcePriority priority) const;
  void SetAllPrioritiesPaused(bool paused);
  void SetIsPriorityPaused(ResourcePriority priority, bool paused);

  // Paused or not.
  bool HasQueuedRequests() const { return Count() + PausedCount() > 0; }
  bool HasQueuedRequests(ResourcePriority priority) const;

  // The requests that wait in priorities that are not paused, and in those that are.
  int Count() const { return CountWhere(false); }
  int PausedCount() const { return CountWhere(true); }

  // Into the queue of the location's present priority.
  void AddFirst(QueueOperationPtr operation);
  void AddLast(QueueOperationPtr operation);

  // The oldest operation of the highest priority that is not paused, or null.
  QueueOperationPtr Next() const;
  QueueOperationPtr RemoveNext();

  // Gives the waiting requests up: each completes with no result, in serving order.
  void Clear();
  void Clear(ResourcePriority priority);

  // Moves the location's oldest waiting request to the back of its new queue.
  void OnPriorityChanged(const ResourceLocation& location, ResourcePriority previous,
                         ResourcePriority current);

 private:
  static int IndexOf(ResourcePriority priority);
  static bool CanServe(const PriorityWebRequestData& data);

  int CountWhere(bool isPaused) const;

  std::array<PriorityWebRequestData, ResourcePriorities.size()> _queue{
      {{ResourcePriority::VeryHigh},
       {ResourcePriority::High},
       {ResourcePriority::Medium},
       {ResourcePriority::Low}}};
};

}  // namespace Vantory
