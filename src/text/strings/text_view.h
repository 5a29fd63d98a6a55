#pragma once

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "text/strings/ascii.h"

namespace Vell::Text {

// A count that means "all the rest".
inline constexpr int ToEnd = std::numeric_limits<int>::max();

template <class T>
concept Utf8String = std::convertible_to<const T&, std::string_view> && !std::is_null_pointer_v<T>;

template <class T>
concept Utf16String =
    std::convertible_to<const T&, std::u16string_view> && !std::is_null_pointer_v<T>;

// Borrowed text, read as UTF-16 units whichever way it is stored. As a parameter it takes UTF-8 and
// UTF-16 strings alike, without allocating. A null pointer is the empty text, and each malformed
// UTF-8 byte reads as U+FFFD.
class TextView {
 public:
  class Iterator;

  constexpr TextView() = default;

  template <Utf16String String>
  TextView(const String& text) : TextView(ViewOf<char16_t>(text), Form::Utf16) {}

  template <Utf8String String>
  TextView(const String& text) : TextView(ViewOf<char>(text), Form::Utf8) {
    if (Ascii::IsAll(Bytes())) _form = Form::Latin1;
  }

  // Each byte is the unit of the same value.
  static TextView FromLatin1(std::string_view bytes) { return {bytes, Form::Latin1}; }

  // The bytes, when each is one unit, as in ASCII.
  std::optional<std::string_view> Latin1Bytes() const {
    if (_form != Form::Latin1) return std::nullopt;
    return Bytes();
  }

  // The string that the object holds, or nothing when it holds something else.
  static std::optional<TextView> FromAny(const std::any& object);

  bool IsEmpty() const { return _size == 0; }

  // In units. UTF-8 beyond ASCII has to be walked for it.
  std::size_t Length() const { return _form == Form::Utf8 ? CountUtf8Units() : _size; }

  // Writes the units from `start` on, which must be enough to fill `units`.
  void CopyTo(std::span<char16_t> units, std::size_t start = 0) const;

  // The same, keeping the low byte of each unit.
  void CopyLowBytesTo(std::span<char> bytes, std::size_t start = 0) const {
    if (_form != Form::Latin1) return NarrowTo(bytes, start);
    std::char_traits<char>::move(bytes.data(), Bytes().data() + start, bytes.size());
  }

  // Encodes `count` units from `start` on, or as many whole sequences as fit, and returns the size.
  // Lone surrogates fare as in Unicode::Utf16ToUtf8.
  std::size_t EncodeTo(std::span<char> utf8, std::size_t start, std::size_t count) const;

  // The size of the text in UTF-8, a lone surrogate counting as U+FFFD.
  std::size_t Utf8Length() const;

  // Whether the text is stored within that memory.
  bool LiesIn(std::span<const char16_t> memory) const;

  std::u16string ToString() const;

  Iterator begin() const;
  std::default_sentinel_t end() const { return {}; }

  friend bool operator==(TextView a, TextView b);

 private:
  enum class Form { Utf16, Latin1, Utf8 };

  template <class Char>
  TextView(std::basic_string_view<Char> text, Form form)
      : _data(text.data()), _size(text.size()), _form(form) {}

  template <class Char, class String>
  static std::basic_string_view<Char> ViewOf(const String& text) {
    if constexpr (std::is_pointer_v<String>) {
      if (!text) return {};
    }
    return text;
  }

  std::string_view Bytes() const { return {static_cast<const char*>(_data), _size}; }
  std::u16string_view Units() const { return {static_cast<const char16_t*>(_data), _size}; }
  std::size_t CountUtf8Units() const;
  void NarrowTo(std::span<char> bytes, std::size_t start) const;

  const void* _data = nullptr;
  std::size_t _size = 0;
  Form _form = Form::Utf16;
};

template <class T>
concept AnyString = Utf8String<T> || Utf16String<T> || std::same_as<T, TextView>;

// Stays valid as long as the text does, also when the view that it came from is gone.
class TextView::Iterator {
 public:
  using value_type = char16_t;
  using difference_type = std::ptrdiff_t;

  Iterator() = default;
  explicit Iterator(TextView text) : _text(text) { ++*this; }

  char16_t operator*() const { return _unit; }

  Iterator& operator++() {
    ++_index;
    if (_lowSurrogate != 0) {
      _unit = _lowSurrogate;
      _lowSurrogate = 0;
    } else if (_next == _text._size) {
      _isAtEnd = true;
    } else if (_text._form == Form::Utf16) {
      _unit = _text.Units()[_next++];
    } else if (_text._form == Form::Latin1) {
      _unit = static_cast<std::uint8_t>(_text.Bytes()[_next++]);
    } else {
      DecodeUtf8();
    }
    return *this;
  }

  Iterator operator++(int) {
    const Iterator before = *this;
    ++*this;
    return before;
  }

  bool operator==(const Iterator& other) const { return _index == other._index; }
  bool operator==(std::default_sentinel_t) const { return _isAtEnd; }

 private:
  void DecodeUtf8();

  TextView _text;
  std::size_t _next = 0;
  std::size_t _index = 0;
  char16_t _unit = 0;
  char16_t _lowSurrogate = 0;
  bool _isAtEnd = false;
};

inline TextView::Iterator TextView::begin() const { return Iterator(*this); }

}  // namespace Vell::Text
