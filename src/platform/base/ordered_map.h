#pragma once

#include <functional>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace Base {

// A hash map that iterates in the order of insertion. Its members mean what std::unordered_map's
// do, and an entry stays where it is until it is erased.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<>>
class OrderedMap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<const Key, Value>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(const OrderedMap& other) {
    for (const auto& [key, value] : other) try_emplace(key, value);
  }
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap other) noexcept {
    _entries.swap(other._entries);
    _index.swap(other._index);
    return *this;
  }

  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }
  bool empty() const { return _entries.empty(); }
  std::size_t size() const { return _entries.size(); }
  void reserve(std::size_t count) { _index.reserve(count); }

  template <class Lookup>
  iterator find(const Lookup& key) {
    const auto found = _index.find(key);
    return found == _index.end() ? end() : found->second;
  }
  template <class Lookup>
  const_iterator find(const Lookup& key) const {
    const auto found = _index.find(key);
    return found == _index.end() ? end() : found->second;
  }
  template <class Lookup>
  bool contains(const Lookup& key) const {
    return _index.contains(key);
  }

  // Looks the key up once.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
    const auto [slot, isNew] = _index.try_emplace(key, end());
    if (!isNew) return {slot->second, false};
    try {
      slot->second = _entries.emplace(end(), std::piecewise_construct, std::tie(key),
                                      std::forward_as_tuple(std::forward<Args>(args)...));
    } catch (...) {
      _index.erase(slot);
      throw;
    }
    return {slot->second, true};
  }
  Value& operator[](const Key& key) { return try_emplace(key).first->second; }

  iterator erase(const_iterator entry) {
    _index.erase(entry->first);
    return _entries.erase(entry);
  }
  std::size_t erase(const Key& key) {
    const auto found = find(key);
    if (found == end()) return 0;
    erase(found);
    return 1;
  }
  void clear() {
    _index.clear();
    _entries.clear();
  }

 private:
  std::list<value_type> _entries;
  std::unordered_map<Key, iterator, Hash, Equal> _index;
};

}  // namespace Base
