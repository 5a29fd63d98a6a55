/*
 * Reads and writes the startup record and turns its catalog records into a LocationMap. Parse
 * checks the seal before it reads the JSON, and CreateLocationMap makes the locations first and
 * links their dependencies afterwards.
 */
#include "content/delivery/runtime_data.h"

#include "content/delivery/catalog_provider.h"
#include "content/delivery/sealed_json.h"
#include "content/delivery/text_providers.h"
#include "platform/base/json.h"

namespace Vantory {
namespace {

// The first key becomes the primary key. A result type other than CatalogType is taken as text.
LocationPtr MakeLocation(const LocationRecord& record) {
  if (record.Keys.empty()) throw Base::FormatError("A catalog location has no key.");
  const auto location = std::make_shared<ResourceLocation>(
      record.Keys.front(), record.InternalId, record.Provider,
      record.ResultType == LocationRecord::CatalogType ? Reflection::TypeOf<IResourceLocator>()
                                                       : Reflection::TypeOf<std::string>());
  location->SetPriority(CatalogProvider::RequestPriority);
  return location;
}

}  // namespace

RuntimeData RuntimeData::Parse(std::string_view text) {
  CheckSeal(text);
  return Base::FromJsonText<RuntimeData>(text);
}

LocationPtr RuntimeData::LocationAt(std::string internalId) {
  return std::make_shared<ResourceLocation>("RuntimeData", std::move(internalId), JsonProvider::Id,
                                            Reflection::TypeOf<RuntimeData>());
}

std::string RuntimeData::ToText() const { return Base::ToJsonText(*this, /*indented=*/true); }

std::shared_ptr<LocationMap> RuntimeData::CreateLocationMap() const {
  const auto map = std::make_shared<LocationMap>("CatalogLocator");
  LocationList locations;
  // Locations without dependencies, by key; these alone may be depended on. If A needs B and B
  // needs C, B is not in here and A's link raises the error. This rules out cycles, including a
  // record that names itself.
  Base::StringMap<LocationPtr> leaves;
  for (const LocationRecord& record : CatalogLocations) {
    locations.push_back(MakeLocation(record));
    for (const std::string& key : record.Keys) {
      map->Add(key, locations.back());
      if (record.Dependencies.empty()) leaves[key] = locations.back();
    }
  }
  // A second pass, so that a record may name one that comes later in the list. Index i means the
  // same record in both lists.
  for (std::size_t i = 0; i < locations.size(); ++i) {
    for (const std::string& key : CatalogLocations[i].Dependencies) {
      const auto leaf = leaves.find(key);
      if (leaf == leaves.end()) throw Base::FormatError("\"" + key + "\" cannot be depended on.");
      locations[i]->AddDependency(leaf->second);
    }
  }
  return map;
}

}  // namespace Vantory
