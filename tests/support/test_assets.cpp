/*
 * Builds a small context for the asset manager and starts the manager with it, running the
 * application's frames until the callback has set the flag that ends the wait.
 */
#include "support/test_assets.h"

#include <utility>

namespace Testing {

Assets::AssetManagementContext PlainAssetContext(std::shared_ptr<AssetSettings> settings) {
  return {.AssetCatalogVersionUpdateModule =
              std::make_shared<Assets::AssetCatalogVersionUpdateModule>(),
          .NvsContext = std::move(settings),
          .PackageInBuildTag = "PackageInBuild"};
}

void StartAssets(TestApp& app, const Assets::AssetManagementContext& context) {
  bool isReady = false;
  Assets::AssetManager::Initialize(context, [&] { isReady = true; });
  app.StepUntil([&] { return isReady; });
}

}  // namespace Testing
