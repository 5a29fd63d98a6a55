#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "comparison.h"
#include "content/delivery/catalog_locator.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/engine/frame_loop.h"
#include "support/new_process.h"
#include "support/test_content.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t KiB = 1 << 10;
constexpr std::size_t MiB = 1 << 20;

void Require(bool holds, const std::string& otherwise) {
  if (!holds) throw std::runtime_error(otherwise);
}

std::string RandomBytes(std::size_t size) {
  static std::mt19937_64 random;
  std::vector<std::uint64_t> words(size / sizeof(std::uint64_t));
  std::ranges::generate(words, std::ref(random));
  return {reinterpret_cast<const char*>(words.data()), size};
}

Pack::Manifest RandomBundles(int count, std::size_t size) {
  Pack::Manifest manifest;
  for (int i = 0; i < count; ++i) {
    const std::string name = "bundle" + std::to_string(i);
    manifest.Bundles.push_back({.Name = name, .Labels = {"All"}, .Compressed = false});
    manifest.Bundles.back().Assets.push_back(Testing::BytesAsset(name, RandomBytes(size)));
  }
  return manifest;
}

// Downloads everything, with a pause after each frame, and gives the longest frame in milliseconds.
double DownloadAll(std::chrono::microseconds pause) {
  Vantory::ScopedHandle<> download;
  double longest = Bench::Milliseconds(
      [&] { download = Vantory::ScopedHandle<>(Vantory::DownloadDependenciesAsync("All")); });
  while (!download->IsDone()) {
    std::this_thread::sleep_for(pause);
    longest = std::max(longest, Bench::Milliseconds([] { Engine::FrameLoop::Step(0); }));
  }
  Require(download->Succeeded(), download->ErrorMessage());
  return longest;
}

void CompareDownload() {
  Testing::TestContent content(RandomBundles(1000, 256 * KiB));
  content.Initialize();

  const fs::path saved = content.DataDir() / "saved";
  const fs::path list = content.DataDir() / "urls.txt";
  std::string urls;
  for (const auto& bundle : Vantory::DistinctDependencies(Vantory::Locate("All"))) {
    urls += "url = " + bundle->ResolvedId() + '\n';
  }
  Base::ReplaceFile(list, urls);
  const std::string curl =
      "curl --silent --no-progress-meter --fail --parallel --parallel-max 16 --remote-name-all "
      "--create-dirs --output-dir '" +
      saved.string() + "' --config '" + list.string() + "'";

  Bench::CompareCosts(
      "download", "ms", 7,
      [] {
        Vantory::BundleCache::Default().ClearAll();
        return Bench::Milliseconds([] { DownloadAll(100us); });
      },
      [&] {
        fs::remove_all(saved);
        return Bench::Milliseconds([&] { Require(std::system(curl.c_str()) == 0, "curl failed"); });
      });
}

// A line of /proc/self/status, in MiB.
double MemoryFigure(std::string_view name) {
  const std::string status = Base::ReadFile("/proc/self/status");
  return std::stod(status.substr(status.find(name) + name.size())) / KiB;
}

void CompareFrameStall() {
  // Packing and serving hold the bundle in memory, so the download gets a process of its own.
  const Testing::PublishedContent content(RandomBundles(1, 256 * MiB));
  const Vantory::CatalogBundle bundle = content.Catalog().Bundles.at(0);
  const fs::path file = content.RemoteDir() / bundle.Hash / (bundle.Name() + ".bundle");
  content.Server();

  Testing::InNewProcess([&] {
    Testing::ContentApp app(content);
    app.Initialize();
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << 5;  // Resets the peak.
    const double before = MemoryFigure("VmRSS:");

    Bench::CheckScale(
        "frame-stall", "ms", 5,
        [] {
          Vantory::BundleCache::Default().ClearAll();
          return DownloadAll(1ms);
        },
        [&] {
          return Bench::Milliseconds([&] {
            Base::Sha256 hash;
            Base::ReadFileInPieces(file, [&](std::string_view piece) { hash.Update(piece); });
            benchmark::DoNotOptimize(hash.Finish());
          });
        });
    std::fprintf(stderr, "frame-stall: peak memory grew by %.1f MiB\n",
                 MemoryFigure("VmHWM:") - before);
  });
}

// A hundred assets to a bundle, each with a label and its sizes.
Pack::Manifest ManyKeys(int count) {
  Pack::Manifest manifest;
  for (int i = 0; i < count; ++i) {
    const std::string group = "group" + std::to_string(i / 100);
    if (i % 100 == 0) manifest.Bundles.push_back({.Name = group, .Compressed = false});
    Pack::Asset asset = Testing::BytesAsset("assets/props/item" + std::to_string(i), "x");
    asset.Labels = {group};
    asset.RuntimeSize = i;
    manifest.Bundles.back().Assets.push_back(std::move(asset));
  }
  return manifest;
}

void CompareCatalogOpen() {
  const Testing::PublishedContent content(ManyKeys(100'000));
  const fs::path file = content.RemoteDir() / "catalog_main.json";
  // Both results outlive the timing, so neither side pays for freeing what it made. Each side
  // starts from a trimmed heap, so that neither reuses or gathers up the other's freed memory.
  Bench::CompareCosts(
      "catalog-open", "ms", 9,
      [&] {
        std::optional<Vantory::CatalogLocator> locator;
        ::malloc_trim(0);
        return Bench::Milliseconds([&] {
          const std::string text = Base::ReadFile(file);
          Require(Vantory::CatalogData::HashOf(text) == content.CatalogHash(), "wrong hash");
          locator.emplace(
              "bench", std::make_shared<Vantory::CatalogData>(Vantory::CatalogData::Parse(text)));
          Require(locator->Locate("assets/props/item99999").size() == 1, "the key is missing");
        });
      },
      [&] {
        nlohmann::json json;
        ::malloc_trim(0);
        return Bench::Milliseconds([&] { json = nlohmann::json::parse(Base::ReadFile(file)); });
      });
}

// Getting and releasing a loaded asset among 100,000 keys, against the same among 100.
void CompareLoadedAsset() {
  Testing::TestContent content(ManyKeys(100'000));
  const Vantory::LocatorPtr large = content.Initialize();
  const auto firstBundle = std::make_shared<Vantory::CatalogData>();
  firstBundle->Bundles = {content.Catalog().Bundles.at(0)};
  const auto small = std::make_shared<Vantory::CatalogLocator>(large->LocatorId(), firstBundle);

  constexpr std::string_view Key = "assets/props/item50";
  constexpr int Cycles = 1'000'000;
  const auto loaded = content.Await(Vantory::LoadAssetAsync(Key));
  Require(loaded->Succeeded(), loaded->ErrorMessage());
  const auto nanosecondsWith = [&](const Vantory::LocatorPtr& locator) {
    Vantory::AddResourceLocator({locator});
    return 1e6 / Cycles * Bench::Milliseconds([&] {
             for (int i = 0; i < Cycles; ++i) Vantory::LoadAssetAsync(Key).Release();
           });
  };
  const double before = ::mallinfo2().uordblks;
  Bench::CheckScale(
      "loaded-asset", "ns", 5, [&] { return nanosecondsWith(large); },
      [&] { return nanosecondsWith(small); });
  std::fprintf(stderr, "loaded-asset: memory grew by %.1f KiB\n",
               (::mallinfo2().uordblks - before) / KiB);
}

}  // namespace

int main() {
  // Each has its own process, because the engine starts only once in one.
  for (const auto compare :
       {CompareDownload, CompareFrameStall, CompareCatalogOpen, CompareLoadedAsset}) {
    Testing::InNewProcess(compare);
  }
  return testing::Test::HasFailure();
}
