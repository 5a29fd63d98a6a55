#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "content/delivery/asset_kind.h"
#include "content/delivery/bundle_cache.h"
#include "content/resources/allocation_reporter.h"
#include "content/resources/resource_provider.h"
#include "platform/base/strings.h"
#include "platform/base/zip_archive.h"

namespace Vantory {

// A loaded bundle: a verified file that assets are read from. It holds neither the file's bytes nor
// a descriptor. It reports its size to the resource manager's allocation reporter while it is
// loaded. Reading is safe from any thread; all else belongs to the main thread.
class BundleResource {
 public:
  BundleResource(BundleVersion version, std::filesystem::path file, bool wasDownloaded);
  BundleResource(const BundleResource&) = delete;
  BundleResource& operator=(const BundleResource&) = delete;

  // Reports a leak when it was not unloaded.
  ~BundleResource();

  const std::string& Name() const { return _version.Name; }

  // False when it was packaged or cached.
  bool WasDownloaded() const { return _wasDownloaded; }

  bool Contains(const AssetName& name) const { return _archive.Contains(name.ToString()); }
  std::string Read(const AssetName& name) const { return _archive.Read(name.ToString()); }

  // What an asset counts against the budgets of decoded assets for as long as it is held: once
  // the last copy of it goes, the asset is given back. Empty for nothing.
  using Charge = std::shared_ptr<const void>;

  // Bytes or a texture. As long as the object is in use, every call gives the same one, and it
  // counts against the budgets until the last copy of it goes. Raises a BudgetError that names the
  // asset when it would take the bundle, or all loaded bundles together, over their budget of
  // decoded assets (see Budgets), or when memory runs out.
  std::shared_ptr<Engine::Object> Decode(const AssetName& name);

  struct Template {
    std::string Text;
    Charge Charged;  // Hold it for as long as what the text becomes.
  };

  // The text of a node template or scene. Raises a BudgetError as Decode does, and for a text
  // over the budget of a template, which is checked before the text is inflated or parsed.
  Template ReadTemplate(const AssetName& name);

  // The object, which then holds the charge for as long as a copy of it is held.
  static std::shared_ptr<Engine::Object> Keeping(std::shared_ptr<Engine::Object> object,
                                                 Charge charge);

  // Gives back what its assets count against the budget of all loaded bundles.
  void Unload();

 private:
  // Such as "\"Texture/sea\" of the bundle \"scene\"".
  std::string Describe(const AssetName& name) const;

  struct Ledger;

  // Counts the asset as `bytes` against the budgets, or as what it was counted before where that
  // is more, for as long as the charge that it returns, or another of the same asset, is held.
  // Needs the mutex.
  Charge ChargeFor(const AssetName& name, std::int64_t bytes);

  // Takes every asset off the budget of all loaded bundles, where they count from then on only as
  // they are decoded again.
  void GiveBackCharges();

  BundleVersion _version;
  bool _wasDownloaded;
  std::shared_ptr<const void> _inUse;  // Keeps the file in the cache.
  Base::ZipArchive _archive;
  std::shared_ptr<IExternalAllocationReporter> _reporter;  // Null once unloaded.
  std::mutex _mutex;  // Held while an asset is read, and taken before the ledger's.
  Base::StringMap<std::weak_ptr<Engine::Object>> _decoded;
  // Shared with the charges, which may outlive the bundle.
  std::shared_ptr<Ledger> _ledger;
};

using BundlePtr = std::shared_ptr<BundleResource>;

// Gives a bundle as a BundlePtr: from the application, from the cache, or downloaded into it.
class BundleProvider final : public IResourceProvider {
 public:
  static constexpr auto Id = "BundleProvider";

  Base::Task<std::any> Provide(LoadOperation& load) override;
  void Release(const std::any& resource) override;
  std::string SharingKey(const ResourceLocation& location) const override;
};

}  // namespace Vantory
