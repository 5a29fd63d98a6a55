// Getting, reusing and releasing assets, and how that grows with the number of keys.

#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "comparison.h"
#include "content/assets/caching/asset_cache_controller.h"
#include "content/assets/memory/instance_factory.h"
#include "platform/engine/life_cycle.h"
#include "support/test_assets.h"
#include "support/test_content.h"

namespace {

using namespace Testing;
using namespace Testing::Assets;

// A root with 19 children, each of which has a place in a layout.
std::string TwentyNodes() {
  const std::string components = R"("Components": [{"Type": "Engine.RectTransform"}])";
  std::string json = "{" + components + R"(, "Children": [)";
  for (int i = 0; i < 19; ++i) json += (i ? ",{" : "{") + components + "}";
  return json + "]}";
}

// The total includes the two assets of "used", so it should be at least 2. For 1,000 keys there
// are 998 fillers in one bundle, and for 100,000 there are 99,998 in a hundred bundles, named
// filler0 to filler99000.
Pack::Manifest WithKeys(int keys) {
  constexpr int KeysPerBundle = 1000;
  Pack::Manifest manifest{
      .Bundles = {{"used", {BytesAsset("text", "hello"), TemplateAsset("Tree", TwentyNodes())}}}};
  for (int i = 0; i < keys - 2; ++i) {
    if (i % KeysPerBundle == 0) manifest.Bundles.push_back({"filler" + std::to_string(i)});
    manifest.Bundles.back().Assets.push_back(BytesAsset("key" + std::to_string(i), "x"));
  }
  return manifest;
}

AssetRequestInitData AsInstance() {
  return {nullptr, nullptr, Engine::InstantiationParameters(), true};
}

// Of an asset that is loaded, so that the request completes at once.
void GetAndRelease(std::string_view key, const AssetRequestInitData& data = {}) {
  // Nothing steps the content between the request and the read of its collection, so Restart must
  // have loaded the key first.
  const auto request = AssetManager::GetAssetsAsync(
      AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>(key, nullptr, data));
  request->ResourceCollection().value().ReleaseAll();
}

// Starts the asset system on the release that is published, and keeps both assets loaded.
void Restart(TestContent& content, const AssetManagementContext& context) {
  AssetManager::SoftReset();
  StartAssets(content, context);
  // This request is dropped without ReleaseAll, which is what keeps both assets loaded for the
  // measurements that follow.
  const auto request = AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>();
  request->AddAsset("text").AddAsset("Tree");
  AssetManager::GetAssetsAsync(request);
  content.StepUntil([&] { return request->IsComplete(); });
}

double NanosecondsEach(const std::function<void()>& work) {
  constexpr int Cycles = 20'000;
  // Milliseconds for the whole loop become nanoseconds for one cycle: 10 ms is 10,000,000 ns, and
  // over 20,000 cycles that makes 500 ns.
  return Bench::Milliseconds([&] {
           for (int i = 0; i < Cycles; ++i) work();
         }) *
         1e6 / Cycles;
}

double ResidentMebibytes() {
  double total = 0;
  double resident = 0;
  // The second number in statm is the count of resident pages. With pages of 4,096 bytes, 25,600
  // of them give 100 MiB.
  std::ifstream("/proc/self/statm") >> total >> resident;
  return resident * getpagesize() / (1 << 20);
}

void MeasureChurn(TestContent& content) {
  Restart(content, PlainAssetContext());
  const auto residentAfter = [](int moreCycles) {
    for (int i = 0; i < moreCycles; ++i) GetAndRelease("text");
    return ResidentMebibytes();
  };
  // Both readings are taken in order before the comparison, since its single round asks for the
  // late one first. The second call adds to the first, so they stand at 100,000 and 1,000,000
  // cycles, and a ratio near 1 means that memory does not grow with use.
  const double early = residentAfter(100'000);
  const double late = residentAfter(900'000);
  Bench::CheckScale(
      "asset-churn", "MiB", 1, [&] { return late; }, [&] { return early; });
}

void MeasureReuse(TestContent& content) {
  const auto cost = [&](std::shared_ptr<IAssetCacheController> cache) {
    AssetManagementContext context = PlainAssetContext();
    context.AssetCache = std::move(cache);
    Restart(content, context);
    // The restart above is not timed. FinishDestruction is inside the cycle, so both sides pay for
    // it each time and no work is left over for a later cycle.
    return NanosecondsEach([data = AsInstance()] {
      GetAndRelease("Tree", data);
      Engine::LifeCycle::FinishDestruction();
    });
  };
  Bench::CheckScale(
      "asset-reuse", "ns", 9, [&] { return cost(std::make_shared<AssetCacheController>()); },
      [&] { return cost(nullptr); });
}

void MeasureScale(TestContent& content) {
  const PublishedContent large(WithKeys(100'000));
  const auto cost = [&](const PublishedContent& release, std::size_t keys) {
    // The server has to be chosen before the restart, which takes its catalog from there. The two
    // sides alternate, so each round switches servers twice.
    release.UseServer();
    Restart(content, PlainAssetContext());
    // If a restart kept the previous catalog, both sides would time the same release and the ratio
    // would look perfect. The count of keys tells the two apart.
    if (Vantory::LocatorRecords().front().Locator->Keys().size() != keys) {
      throw std::runtime_error("The catalog is not the one that was to be measured.");
    }
    return NanosecondsEach([] { GetAndRelease("text"); });
  };
  Bench::CheckScale(
      "asset-scale", "ns", 5, [&] { return cost(large, 100'000); },
      [&] { return cost(content, 1'000); });
}

}  // namespace

int main() {
  // Updating on start lets each restart take its catalog from another server.
  Pack::Manifest small = WithKeys(1'000);
  small.UpdateCatalogOnStart = true;
  // MeasureScale expects exactly 1,000 keys here, so the number given to WithKeys above and the
  // one there have to change together.
  TestContent content(small);
  Vantory::SetInstanceProvider(std::make_shared<CorvayInstanceFactory>());
  StartAssets(content, PlainAssetContext());

  // First, so that no growth can hide in memory that another measurement has freed.
  MeasureChurn(content);
  MeasureReuse(content);
  MeasureScale(content);
}
