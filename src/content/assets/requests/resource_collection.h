#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "content/assets/requests/resource_handle.h"
#include "platform/base/ordered_map.h"
#include "platform/base/unicode.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// The handles that a request delivers, under their locations' primary keys and in request order.
// Keys ignore letter case. Every list that it gives, and a loop over it, is a snapshot, so handles
// may be cloned and released meanwhile. Dropping it releases nothing. Main thread only.
class IResourceCollection {
 public:
  using Entry = std::pair<std::string, ResourceHandleList>;

  class Iterator {
   public:
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;

    explicit Iterator(std::vector<Entry> entries) : _entries(std::move(entries)) {}

    const Entry& operator*() const { return _entries[_index]; }
    Iterator& operator++() { return ++_index, *this; }
    void operator++(int) { ++_index; }
    bool operator==(std::default_sentinel_t) const { return _index == _entries.size(); }

   private:
    std::vector<Entry> _entries;
    std::size_t _index = 0;
  };

  virtual ~IResourceCollection() = default;

  // Releases every handle, and empties the collection. `evict` has no effect.
  virtual void ReleaseAll(bool evict = false) const = 0;

  // Null when there is no such key. Keys ignore letter case.
  virtual ResourceHandlePtr GetFirst(std::string_view name) const = 0;

  // The first asset under the key, as a T, never null. Raises std::out_of_range naming the key, T
  // and the keys that there are, when there is no such key; and a ResourceTypeError naming the
  // key, T and the type found, when the asset is not a T.
  template <class T>
  std::shared_ptr<T> GetResource(std::string_view key) const {
    const ResourceHandlePtr handle = GetFirst(key);
    if (!handle) ThrowMissingKey(key, typeid(T));
    return handle->Require<T>();
  }

  // Keeps the first handle of the key that is exactly `name`, letter case included, and gives it,
  // or null. The released handles stay listed.
  virtual ResourceHandlePtr GetOneHandleAndReleaseAllOthers(std::string_view name) const = 0;

  virtual std::vector<std::string> Keys() const = 0;
  virtual std::vector<ResourceHandleList> Values() const = 0;

  // Raises std::out_of_range when there is no such key.
  virtual ResourceHandleList operator[](std::string_view key) const = 0;
  virtual std::optional<ResourceHandleList> TryGetValue(std::string_view key) const = 0;

  // The number of keys.
  virtual int Count() const = 0;
  bool IsNullOrEmpty() const { return Count() == 0; }
  bool ContainsKey(std::string_view key) const { return GetFirst(key) != nullptr; }

  virtual Iterator begin() const = 0;
  std::default_sentinel_t end() const { return {}; }

 private:
  [[noreturn]] void ThrowMissingKey(std::string_view key, const std::type_info& asked) const;
};

// What the copies of one ResourceCollection share, and what its handles refer back to.
class ResourceCollectionImpl : public std::enable_shared_from_this<ResourceCollectionImpl> {
 public:
  // Appends the handle under the key, and becomes its owner.
  void Add(const std::string& key, std::shared_ptr<ResourceHandle> handle);

 private:
  friend class ResourceCollection;

  using Map = Base::OrderedMap<std::string, ResourceHandleList, Base::IgnoreCaseHash,
                               Base::IgnoreCaseEqual>;

  Map _resources;
};

// A value whose copies share their handles.
class ResourceCollection final : public IResourceCollection {
 public:
  // Nothing ever changes it.
  static ResourceCollection Empty() { return {}; }

  // Make one collection of them all, with the lists of equal keys joined in argument order. Each
  // argument is set to it, and later clones join it.
  static ResourceCollection MergeCollections(ResourceCollection& rc1, ResourceCollection& rc2);
  static ResourceCollection MergeCollections(ResourceCollection& rc1, ResourceCollection& rc2,
                                             ResourceCollection& rc3);

  ResourceCollection() = default;
  explicit ResourceCollection(std::shared_ptr<ResourceCollectionImpl> impl)
      : _impl(std::move(impl)) {}

  void ReleaseAll(bool evict = false) const override;
  ResourceHandlePtr GetFirst(std::string_view name) const override;
  ResourceHandlePtr GetOneHandleAndReleaseAllOthers(std::string_view name) const override;
  std::vector<std::string> Keys() const override;
  std::vector<ResourceHandleList> Values() const override;
  ResourceHandleList operator[](std::string_view key) const override;
  std::optional<ResourceHandleList> TryGetValue(std::string_view key) const override;
  int Count() const override { return static_cast<int>(Resources().size()); }
  Iterator begin() const override;

 private:
  const ResourceCollectionImpl::Map& Resources() const;

  std::shared_ptr<ResourceCollectionImpl> _impl;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
