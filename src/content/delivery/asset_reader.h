#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/delivery/bundle_resource.h"
#include "platform/base/strings.h"

namespace Vantory {

// Makes one asset from its bundles, together with the assets that its components name. The slow
// half runs on any thread, and the half that makes scene nodes on the main thread. Both raise a
// FormatError or an IoError; for content over its budget, or memory that runs out, the FormatError
// is a BudgetError that names the asset.
class AssetReader {
 public:
  // The asset's own bundle comes first.
  AssetReader(AssetName name, std::vector<BundlePtr> bundles)
      : _name(std::move(name)), _bundles(std::move(bundles)) {}

  // Reads and decodes.
  void Prepare();

  // Main thread only, after Prepare.
  std::shared_ptr<Engine::Object> Build();

 private:
  struct Part {
    std::string Key;
    BundleResource::Template Template;
    std::shared_ptr<Engine::Object> Object;
  };

  // Returns the names that the part may refer to.
  static std::vector<std::string> Load(Part& part, BundleResource& bundle, const AssetName& name);

  std::string Describe() const;
  std::vector<std::string> LoadReference(const std::string& key);
  std::shared_ptr<Engine::Object> Build(Part& part, int depth);

  AssetName _name;
  std::vector<BundlePtr> _bundles;
  Part _root;
  Base::StringMap<Part> _references;
};

}  // namespace Vantory
