#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace Base {

// A hash map that iterates in the order of insertion. Its members mean what std::unordered_map's
// do, and an entry stays where it is until it is erased. Each entry is one allocation, which
// holds its key, its value and its place in the order.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<>>
class OrderedMap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<const Key, Value>;

 private:
  struct Slot {
    template <class... Args>
    explicit Slot(std::size_t hashCode, Args&&... args)
        : HashCode(hashCode), Item(std::forward<Args>(args)...) {}

    // Kept, so that growing the table reads no key.
    std::size_t HashCode;
    mutable value_type Item;
    mutable const Slot* Previous = nullptr;
    mutable const Slot* Next = nullptr;
  };

  template <class Lookup>
  struct Probe {
    std::size_t HashCode;
    const Lookup& Wanted;
  };

  struct SlotHash {
    using is_transparent = void;
    std::size_t operator()(const Slot& slot) const { return slot.HashCode; }
    template <class Lookup>
    std::size_t operator()(const Probe<Lookup>& probe) const {
      return probe.HashCode;
    }
  };

  struct SlotEqual {
    using is_transparent = void;
    bool operator()(const Slot& a, const Slot& b) const {
      return a.HashCode == b.HashCode && Equal()(a.Item.first, b.Item.first);
    }
    template <class Lookup>
    bool operator()(const Probe<Lookup>& probe, const Slot& slot) const {
      return probe.HashCode == slot.HashCode && Equal()(probe.Wanted, slot.Item.first);
    }
    template <class Lookup>
    bool operator()(const Slot& slot, const Probe<Lookup>& probe) const {
      return (*this)(probe, slot);
    }
  };

  using Index = std::unordered_set<Slot, SlotHash, SlotEqual>;

  template <bool IsConst>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = OrderedMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<IsConst, const value_type*, value_type*>;
    using reference = std::conditional_t<IsConst, const value_type&, value_type&>;

    Iterator() = default;
    operator Iterator<true>() const requires(!IsConst) { return Iterator<true>(_slot); }

    reference operator*() const { return _slot->Item; }
    pointer operator->() const { return &_slot->Item; }
    Iterator& operator++() {
      _slot = _slot->Next;
      return *this;
    }
    Iterator operator++(int) {
      const Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a._slot == b._slot; }

   private:
    friend class OrderedMap;
    template <bool>
    friend class Iterator;

    explicit Iterator(const Slot* slot) : _slot(slot) {}

    const Slot* _slot = nullptr;
  };

 public:
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  OrderedMap() = default;
  OrderedMap(const OrderedMap& other) {
    for (const auto& [key, value] : other) try_emplace(key, value);
  }
  OrderedMap(OrderedMap&& other) noexcept
      : _index(std::move(other._index)),
        _first(std::exchange(other._first, nullptr)),
        _last(std::exchange(other._last, nullptr)) {}
  OrderedMap& operator=(OrderedMap other) noexcept {
    _index.swap(other._index);
    std::swap(_first, other._first);
    std::swap(_last, other._last);
    return *this;
  }

  iterator begin() { return iterator(_first); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(_first); }
  const_iterator end() const { return const_iterator(); }
  bool empty() const { return _index.empty(); }
  std::size_t size() const { return _index.size(); }
  void reserve(std::size_t count) { _index.reserve(count); }

  template <class Lookup>
  iterator find(const Lookup& key) {
    return iterator(Find(key));
  }
  template <class Lookup>
  const_iterator find(const Lookup& key) const {
    return const_iterator(Find(key));
  }
  template <class Lookup>
  bool contains(const Lookup& key) const {
    return Find(key) != nullptr;
  }

  // Looks the key up once.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
    const std::size_t hashCode = Hash()(key);
    if (const auto found = _index.find(Probe<Key>{hashCode, key}); found != _index.end()) {
      return {iterator(&*found), false};
    }
    const Slot& slot = *_index
                            .emplace(hashCode, std::piecewise_construct, std::tie(key),
                                     std::forward_as_tuple(std::forward<Args>(args)...))
                            .first;
    slot.Previous = _last;
    (_last ? _last->Next : _first) = &slot;
    _last = &slot;
    return {iterator(&slot), true};
  }
  Value& operator[](const Key& key) { return try_emplace(key).first->second; }

  iterator erase(const_iterator entry) {
    const Slot& slot = *entry._slot;
    const iterator next(slot.Next);
    (slot.Previous ? slot.Previous->Next : _first) = slot.Next;
    (slot.Next ? slot.Next->Previous : _last) = slot.Previous;
    _index.erase(_index.find(Probe<Key>{slot.HashCode, slot.Item.first}));
    return next;
  }
  std::size_t erase(const Key& key) {
    const auto found = find(key);
    if (found == end()) return 0;
    erase(found);
    return 1;
  }
  void clear() {
    _index.clear();
    _first = _last = nullptr;
  }

 private:
  template <class Lookup>
  const Slot* Find(const Lookup& key) const {
    const auto found = _index.find(Probe<Lookup>{Hash()(key), key});
    return found == _index.end() ? nullptr : &*found;
  }

  Index _index;
  const Slot* _first = nullptr;
  const Slot* _last = nullptr;
};

}  // namespace Base
