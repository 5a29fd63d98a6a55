#pragma once

#include <memory>

#include "content/assets/asset_manager.h"
#include "platform/base/task.h"

namespace Sample {

namespace Assets = Packages::Vell::Corvay::VantoryAssets::Runtime;

// Starts the asset system with the sample's settings. Throws when that fails.
Base::Task<> StartAssetSystem();

// Issues the request, and gives its assets. Throws when it fails.
Base::Task<Assets::ResourceCollection> Get(std::shared_ptr<Assets::GetAssetRequest> request);

}  // namespace Sample
