/*
 * Loads an asset by waiting for its bundles and then running an AssetReader's two halves in order,
 * Prepare in the background and Build after it.
 */
#include "content/delivery/asset_providers.h"

#include <utility>

#include "content/delivery/asset_reader.h"
#include "content/delivery/request_options.h"

namespace Vantory {

Base::Task<std::any> AssetProvider::Provide(LoadOperation& load) {
  const std::vector<OperationHandle> loads = co_await load.LoadDependencies();
  std::vector<BundlePtr> bundles;
  for (const OperationHandle& dependency : loads) {
    // Dependencies without a bundle are left out, and the others keep their order, because the
    // reader takes the first as the asset's own.
    if (BundlePtr bundle = Handle<BundlePtr>(dependency).Result()) bundles.push_back(bundle);
  }
  AssetReader reader(AssetName::Parse(load.Location()->InternalId()), std::move(bundles));
  co_await load.InBackground([&] { reader.Prepare(); });
  co_return reader.Build();
}

// With the bundles' hashes, so that after a catalog update a changed asset is loaded anew.
std::string AssetProvider::SharingKey(const ResourceLocation& location) const {
  std::string key = location.InternalId();
  for (const LocationPtr& bundle : location.Dependencies()) {
    // "Texture/logo" with bundle hashes "aa" and "bb" gives three lines: the id, "aa" and "bb".
    if (const auto options = bundle->Data<BundleRequestOptions>()) key += '\n' + options->Hash;
  }
  return key;
}

void LoadedScene::Activate() {
  // Emptied before the load starts, so even a call made during it finds nothing to do.
  if (const auto contents = std::exchange(_contents, nullptr)) {
    _scene = Engine::Scene::Load(*contents, _mode);
  }
}

}  // namespace Vantory
