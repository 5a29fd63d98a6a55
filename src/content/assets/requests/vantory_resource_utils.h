#pragma once

#include <memory>

#include "content/resources/operation_handle.h"
#include "content/resources/resource_location.h"
#include "platform/engine/scene_node.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// For the bare operation handles that the asset system holds. Main thread only.
class VantoryResourceUtils {
 public:
  // The operation's result when that is a scene node, alive or not, or null.
  static std::shared_ptr<Engine::SceneNode> SceneNodeOf(const Vantory::OperationHandle& operation);

  // Gives the reference back, which destroys an instance if it was the last. Does nothing for an
  // invalid handle.
  static void ReleaseHandle(const Vantory::OperationHandle& operation) { operation.Release(); }

  // How many of the bundles that the locations need are at hand without a download.
  static int CalculateCachedFilesCount(const Vantory::LocationList& locations);
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
