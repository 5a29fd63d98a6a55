#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Base {

// A hash map that iterates in the order of insertion. Its members mean what std::unordered_map's
// do, and an entry stays where it is until it is erased. Each entry is one allocation, which
// holds its key, its value and its place in the order. The index beside them is one flat array
// of hashes and entries, so that a lookup reads one or two cache lines of it and only the entry
// whose hash matches.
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

    std::size_t HashCode;
    value_type Item;
    Slot* Previous = nullptr;
    Slot* Next = nullptr;
  };

  // An empty place has no entry.
  struct Place {
    std::size_t HashCode = 0;
    Slot* Entry = nullptr;
  };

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

    explicit Iterator(Slot* slot) : _slot(slot) {}

    Slot* _slot = nullptr;
  };

 public:
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  OrderedMap() = default;
  OrderedMap(const OrderedMap& other) {
    reserve(other.size());
    try {
      for (const auto& [key, value] : other) try_emplace(key, value);
    } catch (...) {
      clear();  // A constructor that throws runs no destructor.
      throw;
    }
  }
  OrderedMap(OrderedMap&& other) noexcept
      : _places(std::move(other._places)),
        _size(std::exchange(other._size, 0)),
        _first(std::exchange(other._first, nullptr)),
        _last(std::exchange(other._last, nullptr)) {
    other._places.clear();
  }
  OrderedMap& operator=(OrderedMap other) noexcept {
    _places.swap(other._places);
    std::swap(_size, other._size);
    std::swap(_first, other._first);
    std::swap(_last, other._last);
    return *this;
  }
  ~OrderedMap() { clear(); }

  iterator begin() { return iterator(_first); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(_first); }
  const_iterator end() const { return const_iterator(); }
  bool empty() const { return _size == 0; }
  std::size_t size() const { return _size; }

  void reserve(std::size_t count) {
    if (count > MaxLoad(_places.size())) Grow(count);
  }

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
  const Value& at(const Key& key) const {
    const Slot* slot = Find(key);
    if (!slot) throw std::out_of_range("The map has no entry for the key.");
    return slot->Item.second;
  }

  // Looks the key up once.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
    const std::size_t hashCode = Hash()(key);
    if (Slot* found = Find(key, hashCode)) return {iterator(found), false};
    reserve(_size + 1);
    Slot* slot = new Slot(hashCode, std::piecewise_construct, std::tie(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    Index(slot);
    ++_size;
    slot->Previous = _last;
    (_last ? _last->Next : _first) = slot;
    _last = slot;
    return {iterator(slot), true};
  }
  Value& operator[](const Key& key) { return try_emplace(key).first->second; }

  iterator erase(const_iterator entry) {
    Slot* slot = entry._slot;
    const iterator next(slot->Next);
    (slot->Previous ? slot->Previous->Next : _first) = slot->Next;
    (slot->Next ? slot->Next->Previous : _last) = slot->Previous;
    Unindex(slot);
    --_size;
    delete slot;
    return next;
  }
  std::size_t erase(const Key& key) {
    const auto found = find(key);
    if (found == end()) return 0;
    erase(found);
    return 1;
  }
  void clear() {
    for (Slot* slot = _first; slot;) delete std::exchange(slot, slot->Next);
    std::fill(_places.begin(), _places.end(), Place());
    _size = 0;
    _first = _last = nullptr;
  }

 private:
  static constexpr std::size_t MinimumPlaces = 8;

  // Three quarters full at most, so that a search ends soon at an empty place.
  static std::size_t MaxLoad(std::size_t places) { return places / 4 * 3; }

  // Where a hash belongs. The hash is mixed first, because some hashes, such as a pointer's, leave
  // their low bits alike.
  std::size_t Home(std::size_t hashCode) const {
    const std::uint64_t mixed = static_cast<std::uint64_t>(hashCode) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(mixed >> 32) & (_places.size() - 1);
  }
  std::size_t NextPlace(std::size_t place) const { return (place + 1) & (_places.size() - 1); }

  template <class Lookup>
  Slot* Find(const Lookup& key) const {
    return Find(key, Hash()(key));
  }
  template <class Lookup>
  Slot* Find(const Lookup& key, std::size_t hashCode) const {
    if (_size == 0) return nullptr;
    for (std::size_t place = Home(hashCode);; place = NextPlace(place)) {
      const Place& here = _places[place];
      if (!here.Entry) return nullptr;
      if (here.HashCode == hashCode && Equal()(key, here.Entry->Item.first)) return here.Entry;
    }
  }

  void Index(Slot* slot) {
    std::size_t place = Home(slot->HashCode);
    while (_places[place].Entry) place = NextPlace(place);
    _places[place] = {slot->HashCode, slot};
  }

  // Moves each later entry of the run back into the gap when its home allows, so that no search
  // stops short of it.
  void Unindex(const Slot* slot) {
    std::size_t gap = Home(slot->HashCode);
    while (_places[gap].Entry != slot) gap = NextPlace(gap);
    _places[gap] = Place();
    for (std::size_t place = NextPlace(gap); _places[place].Entry; place = NextPlace(place)) {
      const std::size_t home = Home(_places[place].HashCode);
      const bool staysAfterGap =
          gap <= place ? gap < home && home <= place : gap < home || home <= place;
      if (staysAfterGap) continue;
      _places[gap] = std::exchange(_places[place], Place());
      gap = place;
    }
  }

  // Takes the hashes from the old index, and never reads an entry.
  void Grow(std::size_t count) {
    std::size_t places = std::max(MinimumPlaces, _places.size());
    while (MaxLoad(places) < count) places *= 2;
    std::vector<Place> old = std::exchange(_places, std::vector<Place>(places));
    for (const Place& entry : old) {
      if (!entry.Entry) continue;
      std::size_t place = Home(entry.HashCode);
      while (_places[place].Entry) place = NextPlace(place);
      _places[place] = entry;
    }
  }

  std::vector<Place> _places;
  std::size_t _size = 0;
  Slot* _first = nullptr;
  Slot* _last = nullptr;
};

}  // namespace Base
