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
  co_await load.InBackground([&] {
    if (!IsIntact(file, version)) throw Base::IoError("\"" + file + "\" is missing or damaged.");
  });
  co_return std::make_shared<BundleResource>(version, file, /*wasDownloaded=*/false);
}

Base::Task<BundlePtr> OpenRemote(LoadOperation& load, BundleVersion version) {
  const BundleCache cache = BundleCache::Default();
  const auto inUse = BundleCache::KeepInUse(cache.PathOf(version));
  bool isCached = cache.Contains(version);
  if (isCached) co_await load.InBackground([&] { isCached = cache.Verify(version); });
  if (!isCached) {
    const auto free = static_cast<std::int64_t>(
        std::min<std::uint64_t>(Base::AvailableSpace(cache.RootPath()), INT64_MAX));
    const std::int64_t room = std::max<std::int64_t>(free - Budgets::DiskMargin, 0);
    if (version.Size > room) {
      throw Base::BudgetError(
          Base::Format("The bundle \"{0}\" states {1} bytes, and the data folder has room for {2}.",
                       Base::Excerpt(version.Name), version.Size, Budgets::InMiB(room)));
    }
    load.SetDownloadSize(version.Size);
    co_await DepotRequests::Fetch(load, load.Location(), OptionsOf(*load.Location()),
                                  [&](Engine::WebRequestOptions& attempt) {
                                    attempt.MaxBodySize = version.Size;
                                    attempt.Sink = cache.NewDownload(version);
                                  });
  }
  co_return std::make_shared<BundleResource>(version, cache.PathOf(version), !isCached);
}

}  // namespace

// For each asset that is held, what it counts against the budgets, and their sum.
struct BundleResource::Ledger {
  struct Entry {
    std::int64_t Bytes = 0;
    int Holders = 0;
    // Tells an entry from one of the same asset made after the bundle gave its charges back.
    std::uint64_t Generation = 0;
  };

  std::mutex Mutex;
  Base::StringMap<Entry> Charged;
  std::int64_t Total = 0;
  std::uint64_t Generations = 0;

  // Takes the entry off both budgets. Needs the mutex.
  void GiveBack(Base::StringMap<Entry>::iterator entry) {
    LoadedAssets& loaded = TheLoadedAssets();
    {
      const std::lock_guard lock(loaded.Mutex);
      loaded.Size -= entry->second.Bytes;
    }
    Total -= entry->second.Bytes;
    Charged.erase(entry);
  }

  void Release(const std::string& name, std::uint64_t generation) {
    const std::lock_guard lock(Mutex);
    const auto entry = Charged.find(name);
    if (entry == Charged.end() || entry->second.Generation != generation) return;
    if (--entry->second.Holders == 0) GiveBack(entry);
  }
};

namespace {

// The object, which keeps the charge for as long as a copy of it is held.
template <class T>
std::shared_ptr<T> Holding(std::shared_ptr<T> object, BundleResource::Charge charge) {
  struct Both {
    std::shared_ptr<T> Object;
    BundleResource::Charge Charged;
  };
  const auto both = std::make_shared<Both>(Both{std::move(object), std::move(charge)});
  return std::shared_ptr<T>(both, both->Object.get());
}

}  // namespace

BundleResource::BundleResource(BundleVersion version, std::filesystem::path file,
                               bool wasDownloaded)
    : _version(std::move(version)),
      _wasDownloaded(wasDownloaded),
      _inUse(BundleCache::KeepInUse(file)),
      _archive(std::move(file)),
      _reporter(ResourceManager::ExternalAllocationReporter()),
      _ledger(std::make_shared<Ledger>()) {
  _reporter->ReportAssetBundleMemoryAllocated(Name(), _version.Size);
}

BundleResource::~BundleResource() {
  if (_reporter) Engine::ReportingErrors([this] { _reporter->ReportAssetBundleLeak(Name()); });
  GiveBackCharges();
}

std::shared_ptr<Engine::Object> BundleResource::Decode(const AssetName& name) {
  return Budgets::NamedIfMemoryRunsOut(Describe(name), [&] {
    const std::lock_guard lock(_mutex);
    const std::string entry = name.ToString();
    std::weak_ptr<Engine::Object>& known = _decoded[entry];
    std::shared_ptr<Engine::Object> object = known.lock();
    if (object) return object;
    // The file is held while it decodes, so it counts as well.
    Charge charge = ChargeFor(name, static_cast<std::int64_t>(_archive.SizeOf(entry)));
    if (name.Kind == AssetKind::Texture) {
      const std::string png = Read(name);
      charge = ChargeFor(name, std::ssize(png) + 2 * Engine::Texture::DecodedSizeOf(name.Key, png));
      object = Engine::Texture::FromPng(name.Key, png);
    } else {
      object = std::make_shared<Engine::TextAsset>(name.Key, Read(name));
    }
    object = Holding(std::move(object), std::move(charge));
    known = object;
    return object;
  });
}

BundleResource::Template BundleResource::ReadTemplate(const AssetName& name) {
  return Budgets::NamedIfMemoryRunsOut(Describe(name), [&] {
    const std::lock_guard lock(_mutex);
    const auto refuse = [&](const std::string& excess) {
      throw Base::BudgetError(Describe(name) + " is over the budget of a template: " + excess +
                              ".");
    };
    const std::int64_t stated = static_cast<std::int64_t>(_archive.SizeOf(name.ToString()));
    if (stated > Budgets::Template) refuse("more than " + Budgets::InMiB(Budgets::Template));
    Template read{.Charged = ChargeFor(name, stated)};
    read.Text = Read(name);
    const Base::JsonShape shape = Base::MeasureJson(read.Text);
    if (shape.Depth > Budgets::TemplateDepth) {
      refuse("nested more than " + std::to_string(Budgets::TemplateDepth) + " deep");
    }
    const std::int64_t parsed = std::ssize(read.Text) + Budgets::TemplateValueCost *
                                                            static_cast<std::int64_t>(shape.Values);
    if (parsed > Budgets::Template) {
      refuse("more than " + Budgets::InMiB(Budgets::Template) + " once parsed");
    }
    read.Charged = ChargeFor(name, parsed);
    return read;
  });
}

std::shared_ptr<Engine::Object> BundleResource::Keeping(std::shared_ptr<Engine::Object> object,
                                                        Charge charge) {
  return Holding(std::move(object), std::move(charge));
}

std::string BundleResource::Describe(const AssetName& name) const {
  return "\"" + name.ToString() + "\" of the bundle \"" + Name() + "\"";
}

BundleResource::Charge BundleResource::ChargeFor(const AssetName& name, std::int64_t bytes) {
  Ledger& ledger = *_ledger;
  const std::lock_guard lock(ledger.Mutex);
  const auto [entry, isNew] = ledger.Charged.try_emplace(name.ToString());
  Ledger::Entry& charged = entry->second;
  if (isNew) charged.Generation = ++ledger.Generations;
  const auto refuse = [&](const std::string& reason) {
    if (charged.Holders == 0) ledger.Charged.erase(entry);
    throw Base::BudgetError(Describe(name) + reason);
  };
  if (bytes > charged.Bytes) {
    const std::int64_t more = bytes - charged.Bytes;
    if (ledger.Total + more > Budgets::Bundle) {
      refuse(" would take the bundle over its budget of " + Budgets::InMiB(Budgets::Bundle) +
             " of decoded assets.");
    }
    LoadedAssets& loaded = TheLoadedAssets();
    {
      const std::lock_guard lockLoaded(loaded.Mutex);
      if (loaded.Size + more > Budgets::LoadedBundles) {
        refuse(" would take the loaded bundles over their budget of " +
               Budgets::InMiB(Budgets::LoadedBundles) + " of decoded assets.");
      }
      loaded.Size += more;
    }
    ledger.Total += more;
    charged.Bytes = bytes;
  }
  ++charged.Holders;
  return Charge(_ledger.get(),
                [ledger = _ledger, key = entry->first, generation = charged.Generation](
                    const void*) { ledger->Release(key, generation); });
}

void BundleResource::GiveBackCharges() {
  Ledger& ledger = *_ledger;
  const std::lock_guard lock(ledger.Mutex);
  while (!ledger.Charged.empty()) ledger.GiveBack(ledger.Charged.begin());
}

void BundleResource::Unload() {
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
  std::any_cast<const BundlePtr&>(resource)->Unload();
}

// Not the location's identity, so that two catalogs with the same bundle share its transfer.
std::string BundleProvider::SharingKey(const ResourceLocation& location) const {
  return OptionsOf(location).Hash + location.ResolvedId();
}

}  // namespace Vantory
