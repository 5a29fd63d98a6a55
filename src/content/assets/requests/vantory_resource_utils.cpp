/*
 * Small helpers that read a scene node out of an operation's result and count cached bundles.
 */
#include "content/assets/requests/vantory_resource_utils.h"

#include "content/updates/download_utils.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

std::shared_ptr<Engine::SceneNode> VantoryResourceUtils::SceneNodeOf(
    const Vantory::OperationHandle& operation) {
  // The cast gives null both for a missing result and for one of another type.
  return std::dynamic_pointer_cast<Engine::SceneNode>(operation.ResultObject());
}

int VantoryResourceUtils::CalculateCachedFilesCount(const Vantory::LocationList& locations) {
  return Vantory::DownloadUtils::GetCachedCount(locations);
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
