/*
 * Stores handles in a map that all copies of a collection share, so releasing or adding through
 * one copy shows in the others. Add is the one place that creates a key, and it appends a handle
 * at once; the lookups rely on this when they take the front of a list without testing it.
 */
#include "content/assets/requests/resource_collection.h"

#include <stdexcept>

#include "platform/base/immortal.h"
#include "platform/reflection/type.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

void ResourceCollectionImpl::Add(const std::string& key, std::shared_ptr<ResourceHandle> handle) {
  // The impl must already be owned by a shared_ptr here, or the handle gets an empty owner.
  handle->SetOwnerCollection(weak_from_this());
  _resources[key].push_back(std::move(handle));
}

ResourceCollection ResourceCollection::MergeCollections(ResourceCollection& rc1,
                                                        ResourceCollection& rc2) {
  const auto merged = std::make_shared<ResourceCollectionImpl>();
  for (const ResourceCollection* source : {&rc1, &rc2}) {
    for (const auto& [key, handles] : source->Resources()) {
      for (const ResourceHandlePtr& handle : handles) {
        // Add also makes the merged collection the handle's owner. With a:[h1] in rc1 and A:[h3]
        // in rc2, one key ends up with [h1, h3].
        merged->Add(key, std::static_pointer_cast<ResourceHandle>(handle));
      }
    }
  }
  return rc1 = rc2 = ResourceCollection(merged);
}

ResourceCollection ResourceCollection::MergeCollections(ResourceCollection& rc1,
                                                        ResourceCollection& rc2,
                                                        ResourceCollection& rc3) {
  MergeCollections(rc1, rc2);
  // The second merge sets only rc1 and rc3, so rc2 would otherwise keep the intermediate
  // collection.
  return rc2 = MergeCollections(rc1, rc3);
}

void ResourceCollection::ReleaseAll(bool evict) const {
  if (!_impl) return;
  // Takes the handles out before releasing them, so whatever a release sets off finds the
  // collection already empty.
  for (const auto& [key, handles] : std::exchange(_impl->_resources, {})) {
    for (const ResourceHandlePtr& handle : handles) handle->Release(evict);
  }
}

void IResourceCollection::ThrowMissingKey(std::string_view key, const std::type_info& asked) const {
  std::string keys;
  // The keys a and b become "a", "b": only the first goes without a comma.
  for (const std::string& present : Keys()) keys += (keys.empty() ? "\"" : ", \"") + present + "\"";
  throw std::out_of_range("The collection has no asset \"" + std::string(key) + "\" to give as " +
                          Reflection::Type::Of(asked).FullName() + "; " +
                          (keys.empty() ? "it is empty." : "its keys are " + keys + "."));
}

ResourceHandlePtr ResourceCollection::GetFirst(std::string_view name) const {
  const auto found = Resources().find(name);
  return found == Resources().end() ? nullptr : found->second.front();
}

ResourceHandlePtr ResourceCollection::GetOneHandleAndReleaseAllOthers(std::string_view name) const {
  ResourceHandlePtr kept;
  for (const auto& [key, handles] : *this) {
    // Chosen before the inner loop, so the kept handle is passed over there. With a:[h1] and
    // b:[h2, h3], asking for b releases h1 and h3 and gives h2.
    if (key == name) kept = handles.front();
    for (const ResourceHandlePtr& handle : handles) {
      if (handle != kept) handle->Release();
    }
  }
  return kept;
}

std::vector<std::string> ResourceCollection::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, handles] : Resources()) keys.push_back(key);
  return keys;
}

std::vector<ResourceHandleList> ResourceCollection::Values() const {
  std::vector<ResourceHandleList> values;
  for (const auto& [key, handles] : Resources()) values.push_back(handles);
  return values;
}

ResourceHandleList ResourceCollection::operator[](std::string_view key) const {
  if (auto handles = TryGetValue(key)) return std::move(*handles);
  throw std::out_of_range("The collection has no key \"" + std::string(key) + "\".");
}

std::optional<ResourceHandleList> ResourceCollection::TryGetValue(std::string_view key) const {
  const auto found = Resources().find(key);
  if (found == Resources().end()) return std::nullopt;
  return found->second;
}

ResourceCollection::Iterator ResourceCollection::begin() const {
  return Iterator(std::vector<Entry>(Resources().begin(), Resources().end()));
}

const ResourceCollectionImpl::Map& ResourceCollection::Resources() const {
  // Lets a collection without an impl read as empty, so the lookups need no null test.
  static Base::Immortal<ResourceCollectionImpl::Map> none;
  return _impl ? _impl->_resources : *none;
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
