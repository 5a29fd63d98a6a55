/*
 * Turns a bundle's location into an open bundle, and reads or decodes its assets within memory
 * budgets. Provide takes the version from the location's options, then opens either the packaged
 * file after checking it or the cached one, which is downloaded first where the cache has no
 * intact copy. Decode and ReadTemplate hold the bundle's mutex and count an asset through Charge
 * before each costly step. Charge adds to the bundle's own sum and to one that all bundles share;
 * Unload and the destructor take the bundle's part off the shared sum.
 */
#include "content/delivery/bundle_resource.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "content/delivery/budgets.h"
#include "content/delivery/content_paths.h"
#include "content/delivery/depot_requests.h"
#include "content/resources/resource_manager.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/immortal.h"
#include "platform/base/json.h"
#include "platform/base/strings.h"
#include "platform/engine/console.h"

namespace Vantory {
namespace {

// What the assets of every loaded bundle count, together, against Budgets::LoadedBundles.
struct LoadedAssets {
  std::mutex Mutex;
  std::int64_t Size = 0;
};

LoadedAssets& TheLoadedAssets() {
  static Base::Immortal<LoadedAssets> loaded;
  return *loaded;
}

const BundleRequestOptions& OptionsOf(const ResourceLocation& location) {
  const auto options = location.Data<BundleRequestOptions>();
  if (!options) {
    throw Base::FormatError("\"" + Base::Excerpt(location.PrimaryKey()) + "\" is not a bundle.");
  }
  return *options;
}

Base::Task<BundlePtr> OpenPackaged(LoadOperation& load, BundleVersion version, std::string file) {
  // The lambda refers to the parameters, which are taken by value so that they live in the
  // coroutine's frame until the check has ended.
  co_await load.InBackground([&] {
    if (!IsIntact(file, version)) throw Base::IoError("\"" + file + "\" is missing or damaged.");
  });
  co_return std::make_shared<BundleResource>(version, file, /*wasDownloaded=*/false);
}

Base::Task<BundlePtr> OpenRemote(LoadOperation& load, BundleVersion version) {
  const BundleCache cache = BundleCache::Default();
  bool isCached = cache.Contains(version);
  // A cached file that fails the check counts as not cached and is downloaded again below.
  if (isCached) co_await load.InBackground([&] { isCached = cache.Verify(version); });
  if (!isCached) {
    const auto free = static_cast<std::int64_t>(
        std::min<std::uint64_t>(Base::AvailableSpace(cache.RootPath()), INT64_MAX));
    // If 150 MiB were free and the margin were 200, the room would be 0 rather than -50, and every
    // bundle of a positive size would be refused.
    const std::int64_t room = std::max<std::int64_t>(free - Budgets::DiskMargin, 0);
    if (version.Size > room) {
      throw Base::BudgetError(
          Base::Format("The bundle \"{0}\" states {1} bytes, and the data folder has room for {2}.",
                       Base::Excerpt(version.Name), version.Size, Budgets::InMiB(room)));
    }
    load.SetDownloadSize(version.Size);
    co_await DepotRequests::Fetch(load, load.Location(), OptionsOf(*load.Location()),
                                  [&](Engine::WebRequestOptions& attempt) {
                                    // Holds each attempt to the size for which the room on the
                                    // disk was checked.
                                    attempt.MaxBodySize = version.Size;
                                    attempt.Sink = cache.NewDownload(version);
                                  });
  }
  co_return std::make_shared<BundleResource>(version, cache.PathOf(version), !isCached);
}

}  // namespace

// The body reads the members, as the parameters have been moved from by then. If the archive's
// constructor throws, nothing has been reported yet.
BundleResource::BundleResource(BundleVersion version, std::filesystem::path file,
                               bool wasDownloaded)
    : _version(std::move(version)),
      _wasDownloaded(wasDownloaded),
      _archive(std::move(file)),
      _reporter(ResourceManager::ExternalAllocationReporter()) {
  _reporter->ReportAssetBundleMemoryAllocated(Name(), _version.Size);
}

BundleResource::~BundleResource() {
  // A reporter that is still set means that Unload has not run. An exception that left a
  // destructor would end the process, so the report is wrapped.
  if (_reporter) Engine::ReportingErrors([this] { _reporter->ReportAssetBundleLeak(Name()); });
  GiveBackCharges();
}

std::shared_ptr<Engine::Object> BundleResource::Decode(const AssetName& name) {
  return Budgets::NamedIfMemoryRunsOut(Describe(name), [&] {
    const std::lock_guard lock(_mutex);
    const std::string entry = name.ToString();
    // An empty or expired entry means that the asset is decoded anew. The entry is set only at the
    // end, so a failed attempt leaves it empty.
    std::weak_ptr<Engine::Object>& known = _decoded[entry];
    std::shared_ptr<Engine::Object> object = known.lock();
    if (object) return object;
    // The file is held while it decodes, so it counts as well.
    Charge(name, static_cast<std::int64_t>(_archive.SizeOf(entry)));
    if (name.Kind == AssetKind::Texture) {
      const std::string png = Read(name);
      // Charge raises the asset's count to this total and does not add it to the count from above:
      // a PNG of 1 MiB that decodes to 4 MiB counts as 9 MiB. It runs before FromPng, so a texture
      // over the budget is refused before it is decoded.
      Charge(name, std::ssize(png) + 2 * Engine::Texture::DecodedSizeOf(name.Key, png));
      object = Engine::Texture::FromPng(name.Key, png);
    } else {
      object = std::make_shared<Engine::TextAsset>(name.Key, Read(name));
    }
    known = object;
    return object;
  });
}

std::string BundleResource::ReadTemplate(const AssetName& name) {
  return Budgets::NamedIfMemoryRunsOut(Describe(name), [&] {
    const std::lock_guard lock(_mutex);
    const auto refuse = [&](const std::string& excess) {
      throw Base::BudgetError(Describe(name) + " is over the budget of a template: " + excess +
                              ".");
    };
    const std::int64_t stated = static_cast<std::int64_t>(_archive.SizeOf(name.ToString()));
    if (stated > Budgets::Template) refuse("more than " + Budgets::InMiB(Budgets::Template));
    Charge(name, stated);
    std::string text = Read(name);
    const Base::JsonShape shape = Base::MeasureJson(text);
    if (shape.Depth > Budgets::TemplateDepth) {
      refuse("nested more than " + std::to_string(Budgets::TemplateDepth) + " deep");
    }
    // The values cost memory besides their text, so a short text of very many values can be
    // refused here although its bytes alone fit.
    const std::int64_t parsed =
        std::ssize(text) + Budgets::TemplateValueCost * static_cast<std::int64_t>(shape.Values);
    if (parsed > Budgets::Template) {
      refuse("more than " + Budgets::InMiB(Budgets::Template) + " once parsed");
    }
    Charge(name, parsed);
    return text;
  });
}

std::string BundleResource::Describe(const AssetName& name) const {
  return "\"" + name.ToString() + "\" of the bundle \"" + Name() + "\"";
}

// Needs _mutex, which both callers hold. An asset's count only rises: from 3 MiB, a call with 9
// adds 6, and a call with 2 adds nothing. Both budgets are checked before either sum changes, so a
// refusal leaves the sums as they were.
void BundleResource::Charge(const AssetName& name, std::int64_t bytes) {
  std::int64_t& charged = _charged[name.ToString()];
  if (bytes <= charged) return;
  const std::int64_t more = bytes - charged;
  if (_decodedSize + more > Budgets::Bundle) {
    throw Base::BudgetError(Describe(name) + " would take the bundle over its budget of " +
                            Budgets::InMiB(Budgets::Bundle) + " of decoded assets.");
  }
  LoadedAssets& loaded = TheLoadedAssets();
  {
    const std::lock_guard lock(loaded.Mutex);
    if (loaded.Size + more > Budgets::LoadedBundles) {
      throw Base::BudgetError(Describe(name) +
                              " would take the loaded bundles over their budget of " +
                              Budgets::InMiB(Budgets::LoadedBundles) + " of decoded assets.");
    }
    loaded.Size += more;
  }
  _decodedSize += more;
  charged = bytes;
}

// Takes the locks in the same order as Charge, since the opposite order could deadlock. The
// bundle's sum becomes 0, so the destructor's call after Unload takes nothing off twice.
void BundleResource::GiveBackCharges() {
  const std::lock_guard lock(_mutex);
  LoadedAssets& loaded = TheLoadedAssets();
  const std::lock_guard lockLoaded(loaded.Mutex);
  loaded.Size -= std::exchange(_decodedSize, 0);
  _charged.clear();
}

void BundleResource::Unload() {
  // The exchange keeps a second call from reporting again, and tells the destructor that there is
  // no leak.
  if (const auto reporter = std::exchange(_reporter, nullptr)) {
    reporter->ReportAssetBundleMemoryFreed(Name(), _version.Size);
  }
  GiveBackCharges();
}

Base::Task<std::any> BundleProvider::Provide(LoadOperation& load) {
  const ResourceLocation& location = *load.Location();
  const BundleVersion version = OptionsOf(location).VersionAt(location);
  const std::string id = location.ResolvedId();
  if (IsLocalPath(id)) co_return co_await OpenPackaged(load, version, id);
  co_return co_await OpenRemote(load, version);
}

void BundleProvider::Release(const std::any& resource) {
  // The cast must name the very type that Provide put in, or it raises std::bad_any_cast.
  std::any_cast<const BundlePtr&>(resource)->Unload();
}

// Not the location's identity, so that two catalogs with the same bundle share its transfer.
std::string BundleProvider::SharingKey(const ResourceLocation& location) const {
  return OptionsOf(location).Hash + location.ResolvedId();
}

}  // namespace Vantory
