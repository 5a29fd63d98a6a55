/*
 * Hands out request ids from one counter that all the factory's templates share.
 */
#include "content/assets/requests/asset_request_factory.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

std::uint32_t AssetRequestFactory::NextId() {
  static std::uint32_t assetRequestUniqueId = 0;
  return ++assetRequestUniqueId;
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
