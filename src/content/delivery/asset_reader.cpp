/*
 * Makes an asset in two passes over the graph of names that its templates hold. Prepare loads the
 * root, then works through a list of candidate names and files each asset that it finds in
 * _references. Build makes engine objects by recursing through that map, and reads no bundle, so
 * Prepare must have finished. A part's Object marks it as done in both passes, so an asset that
 * several templates name is shared.
 */
#include "content/delivery/asset_reader.h"

#include <algorithm>
#include <iterator>

#include "content/delivery/budgets.h"
#include "platform/base/json.h"
#include "platform/base/strings.h"
#include "platform/engine/node_template.h"

namespace Vantory {
namespace {

// Far more than content needs. Templates that refer to each other in a circle reach it.
constexpr int MaxTemplateDepth = 32;

// Only a component knows which of its members name assets, so every text member is a candidate.
void CollectCandidates(const Base::Json& node, std::vector<std::string>& names) {
  if (const auto components = node.find("Components"); components != node.end()) {
    for (const Base::Json& component : *components) {
      for (const Base::Json& member : component) {
        if (member.is_string()) names.push_back(member.get<std::string>());
      }
    }
  }
  if (const auto children = node.find("Children"); children != node.end()) {
    for (const Base::Json& child : *children) CollectCandidates(child, names);
  }
}

}  // namespace

void AssetReader::Prepare() {
  // Comes first because Describe and Load below both use the front bundle.
  if (_bundles.empty())
    throw Base::FormatError("\"" + Base::Excerpt(_name.Key) + "\" is in no bundle.");
  Budgets::NamedIfMemoryRunsOut(Describe(), [&] {
    // The root is not entered in _references, so a template that names itself is loaded once more
    // under its key.
    std::vector<std::string> wanted = Load(_root, *_bundles.front(), _name);
    while (!wanted.empty()) {
      const std::string key = std::move(wanted.back());
      wanted.pop_back();
      // Skipping known keys ends the loop for templates that name each other: once "a" and "b" are
      // both in the map, neither adds names again.
      if (!_references.contains(key)) std::ranges::move(LoadReference(key), back_inserter(wanted));
    }
  });
}

std::shared_ptr<Engine::Object> AssetReader::Build() {
  return Budgets::NamedIfMemoryRunsOut(Describe(), [&] { return Build(_root, 0); });
}

std::string AssetReader::Describe() const {
  return "\"" + _name.ToString() + "\" of the bundle \"" + _bundles.front()->Name() + "\"";
}

std::vector<std::string> AssetReader::Load(Part& part, BundleResource& bundle,
                                           const AssetName& name) {
  std::vector<std::string> candidates;
  part.Key = name.Key;
  // These kinds are complete once decoded and name nothing further. A template keeps its text, as
  // its nodes are made later, in Build.
  if (name.Kind == AssetKind::Bytes || name.Kind == AssetKind::Texture) {
    part.Object = bundle.Decode(name);
  } else {
    part.Template = bundle.ReadTemplate(name);
    CollectCandidates(Base::ParseJson(part.Template.Text), candidates);
  }
  return candidates;
}

std::vector<std::string> AssetReader::LoadReference(const std::string& key) {
  // A reference gives no kind, so the order decides. An earlier bundle wins over a later one
  // whatever the kind, and within a bundle a texture wins over a template of the same key.
  for (const BundlePtr& bundle : _bundles) {
    for (const AssetKind kind : {AssetKind::Texture, AssetKind::NodeTemplate, AssetKind::Bytes}) {
      const AssetName name{kind, key};
      if (bundle->Contains(name)) return Load(_references[key], *bundle, name);
    }
  }
  // No error, since a candidate may be ordinary text that names nothing.
  return {};
}

std::shared_ptr<Engine::Object> AssetReader::Build(Part& part, int depth) {
  if (part.Object) return part.Object;
  // The root has depth 0, so depth 32 still passes and 33 fails. Parts in a circle get here
  // because their Object is not set until all that they refer to is built.
  if (depth > MaxTemplateDepth) {
    throw Base::FormatError("The template \"" + Base::Excerpt(part.Key) + "\" refers to itself.");
  }
  std::shared_ptr<Engine::Object> object =
      Engine::ReadNodeTemplate(part.Template.Text, [&](std::string_view key) {
        const auto found = _references.find(key);
        return found == _references.end() ? nullptr : Build(found->second, depth + 1);
      });
  if (object->Name().empty()) object->SetName(part.Key);
  // Set only once the object is complete. From then on the check at the top returns it, so the
  // charge that is moved away here is not needed again.
  part.Object = BundleResource::Keeping(std::move(object), std::move(part.Template.Charged));
  return part.Object;
}

}  // namespace Vantory
