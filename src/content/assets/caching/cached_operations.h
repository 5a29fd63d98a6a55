#pragma once

#include <list>
#include <optional>
#include <vector>

#include "content/resources/operation_handle.h"
#include "content/resources/resource_location.h"
#include "platform/base/ordered_map.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// The operations that one state has cached: a first-in-first-out queue for each location. It owns
// their references until they are withdrawn. Main thread only.
class CachedOperations {
 public:
  CachedOperations() = default;
  CachedOperations(const CachedOperations&) = delete;
  CachedOperations& operator=(const CachedOperations&) = delete;
  ~CachedOperations() { ReleaseAll(); }

  void Add(const Vantory::LocationPtr& location, Vantory::OperationHandle operation);
  bool Contains(const Vantory::LocationPtr& location) const { return _queues.contains(location); }

  // The oldest that is still of use. Those before it are released: they have failed, or their
  // instance was destroyed, for instance with its scene.
  std::optional<Vantory::OperationHandle> Withdraw(const Vantory::LocationPtr& location);

  void AppendTo(std::vector<Vantory::OperationHandle>& operations) const;
  void ReleaseAll();

  // Empties it without releasing anything, for a caller that has taken the references over.
  void ForgetAll() { _queues.clear(); }

 private:
  Base::OrderedMap<Vantory::LocationPtr, std::list<Vantory::OperationHandle>> _queues;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
