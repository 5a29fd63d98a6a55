#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/culture.h"
#include "platform/base/decimal.h"
#include "platform/base/format.h"
#include "platform/base/shared_string.h"
#include "text/strings/small_string.h"
#include "text/strings/string_intern_utility.h"
#include "text/strings/text_view.h"

namespace Vell::Text {

// An integral type that stands for a number, and not for a character or a truth value.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// A growable UTF-16 buffer in which text is assembled, edited, searched and read as numbers. It
// allocates only to grow, to return a new string, and to append a value that writes its own text.
//
// Text arguments may be UTF-8, UTF-16 or a builder, this one included. Indexes count UTF-16 units,
// and a range is clipped to the text unless its call says otherwise. One thread at a time.
class StringBuilder {
 public:
  static constexpr int DefaultCapacity = 32;

  // A capacity of zero or less means the default.
  StringBuilder() : StringBuilder(DefaultCapacity) {}
  explicit StringBuilder(int initialCapacity);
  static StringBuilder Create(int initialCapacity = DefaultCapacity);

  // Holds the text, with no room to spare.
  explicit StringBuilder(TextView value);

  StringBuilder(const StringBuilder&) = default;
  StringBuilder& operator=(const StringBuilder&) = default;

  // The builder that is moved from is as after DisposeMemory.
  StringBuilder(StringBuilder&& other) noexcept;
  StringBuilder& operator=(StringBuilder&& other) noexcept;

  // The text, and the whole storage. Both are valid until the builder grows.
  std::u16string_view View() const {
    return {_buffer.data(), static_cast<std::size_t>(_bufferPos)};
  }
  operator std::u16string_view() const { return View(); }
  std::span<char16_t> GetBuffer() { return _buffer; }

  int Length() const { return _bufferPos; }

  // Only shortens. Raises std::out_of_range for a negative length.
  void SetLength(int length);

  int Capacity() const { return static_cast<int>(_buffer.size()); }

  // Makes room for that many more units. Never shrinks.
  void SetCapacity(int additional) { EnsureCapacity(additional); }

  // Raises std::out_of_range for an index outside the storage, which reaches beyond the text.
  char16_t& operator[](int index) { return _buffer.at(index); }
  char16_t operator[](int index) const { return _buffer.at(index); }

  bool IsEmpty() const { return _bufferPos == 0; }
  static bool IsNullOrEmpty(const StringBuilder* sb) { return !sb || sb->IsEmpty(); }
  static bool IsNullOrWhiteSpace(const StringBuilder* sb);

  StringBuilder& Clear() {
    _bufferPos = 0;
    return *this;
  }

  // Clears, then appends each value.
  void Set(const AnyString auto& str) {
    const TextView text = str;
    Clear().Append(text);
  }
  void Set(const auto&... values) {
    if ((Holds(values) || ...)) {
      StringBuilder joined;
      joined.Set(values...);
      return Set(joined);
    }
    Clear();
    (Append(values), ...);
  }

  // Frees the storage. The builder is then empty, and can be used again.
  void DisposeMemory();

  StringBuilder& Append(const AnyString auto& value, int startIndex = 0, int count = ToEnd) {
    return AppendText(value, startIndex, count);
  }
  template <std::size_t N, SmallStringKind Kind>
  StringBuilder& Append(const SmallString<N, Kind>& value, int startIndex = 0, int count = ToEnd) {
    return AppendText(value.View(), startIndex, count);
  }
  StringBuilder& Append(char16_t value) {
    Extend(1)[0] = value;
    return *this;
  }
  StringBuilder& Append(char value) { return Append(char16_t{static_cast<std::uint8_t>(value)}); }
  StringBuilder& Append(bool value) { return Append(value ? u"True" : u"False"); }

  // Any other value, a date for one, as Base::ToText writes it.
  template <class Object>
  requires(!AnyString<Object> && !Integer<Object>) StringBuilder& Append(const Object& value) {
    return Append(Base::ToText(value));
  }

  // The format "D3" pads with zeros to three digits. Every other kind of format is ignored.
  template <Integer T>
  StringBuilder& Append(T value, TextView format = {}) {
    const auto bits = static_cast<std::uint64_t>(value);
    const bool isNegative = std::is_signed_v<T> && static_cast<std::int64_t>(bits) < 0;
    return AppendInteger(isNegative ? -bits : bits, isNegative, format);
  }

  // 7 significant digits of a float and 14 of the others, or all before the point, without an
  // exponent or trailing zeros. NaN and the infinities are written as the current culture has them.
  StringBuilder& Append(float value);
  StringBuilder& Append(double value);
  StringBuilder& Append(const Base::Decimal& value) { return Append(value.ToDouble()); }

  // At most `maxNumberDecimals` decimals, and no more than 7, with halves rounded to even. Zeros
  // make up `minNumberDecimals`.
  StringBuilder& Append(float valueF, int maxNumberDecimals, int minNumberDecimals = 0,
                        char16_t dotSeparator = u'.');

  // Exactly `precision` decimals, with halves rounded away from zero. With none, ".0" is written. A
  // negative value keeps its sign when it rounds to zero: -0.04 with one decimal is "-0.0".
  void Append(double value, int precision);

  // Appends the text and a line feed, unless the text ends in one.
  StringBuilder& AppendLine(TextView value = {});

  // Appends `count` strings from `startIndex` on, with the separator between them.
  template <std::ranges::random_access_range Strings = std::initializer_list<TextView>>
  StringBuilder& Join(TextView separator, const Strings& value, int startIndex = 0,
                      int count = ToEnd);

  // Appends the format with "{0}", "{1}" and "{2}" replaced by the arguments that were given. There
  // is no other syntax: all other text is copied. When every argument is a string, the three are
  // always replaced, those that were not given by nothing.
  template <class... Args>
  void AppendFormat(TextView format, const Args&... args) {
    static_assert(sizeof...(Args) >= 1 && sizeof...(Args) <= 3, "Give one to three arguments.");
    if constexpr ((AnyString<Args> && ...)) {
      AppendFormattedStrings(format, args...);
    } else {
      AppendFormatted(format, {ArgumentText(args).View()...});
    }
  }

  // Puts at `index`, or at the end when that is beyond it, what Append would write. Raises
  // std::out_of_range for a negative index.
  void Insert(int index, const auto& value) {
    InsertWith(index, [&] { Append(value); });
  }
  void Insert(int index, double value, int precision) {
    InsertWith(index, [&] { Append(value, precision); });
  }

  // Raises std::out_of_range for a negative length.
  void Remove(int startIndex, int length);
  void Remove(int startIndex) { SetLength(std::max(startIndex, 0)); }

  void Replace(char16_t oldChar, char16_t newChar, int startIndex = 0, int count = ToEnd);

  // Replaces the occurrences that lie wholly in the range, and does not search what it has put in.
  // Raises std::out_of_range for a negative start.
  StringBuilder& Replace(TextView oldStr, TextView newStr, int startIndex = 0, int length = ToEnd);

  // The first match within `count` units from the start, or -1. A start beyond the text is moved
  // back to its last unit; a negative one raises std::out_of_range. An empty text is never found.
  int IndexOf(char16_t c, int startIndex = 0, int count = ToEnd) const;
  int IndexOf(TextView toFind, int startIndex = 0, int count = ToEnd) const;
  int IndexOfAny(TextView anyOf, int startIndex = 0, int count = ToEnd) const;

  // Only an empty builder contains the empty text, and none starts or ends with it.
  bool Contains(TextView value) const;
  bool StartsWith(TextView value) const;
  bool EndsWith(TextView value) const;

  bool Equals(TextView str) const { return TextView(View()) == str; }
  bool operator==(const StringBuilder& other) const { return View() == other.View(); }
  bool operator==(const AnyString auto& str) const { return Equals(str); }

  // Compares with a range of `str`. False when that is not within it, unless `str` is empty.
  bool Equals(TextView str, int startIndex, int length) const;

  // Of the text up to its first zero.
  int GetHashCode() const;

  // The letters A to Z only.
  void ToLower();
  void ToUpper();

  StringBuilder& ToLower(const Base::Culture& culture);
  StringBuilder& ToUpper(const Base::Culture& culture);
  StringBuilder& ToLowerInvariant() { return ToLower(Base::Culture::Invariant()); }
  StringBuilder& ToUpperInvariant() { return ToUpper(Base::Culture::Invariant()); }

  // These remove white space, or else the given characters.
  StringBuilder& Trim() { return TrimEnd().TrimStart(); }
  StringBuilder& TrimStart();
  StringBuilder& TrimEnd();
  StringBuilder& Trim(TextView trimChars);
  StringBuilder& TrimStart(TextView trimChars);
  StringBuilder& TrimEnd(TextView trimChars);

  std::u16string ToString() const { return std::u16string(View()); }
  std::string ToUtf8() const { return Base::ToUtf8(View()); }

  // These return the hint itself when it has the text, and otherwise a new string. They raise
  // std::out_of_range for a negative start.
  Base::SharedString Substring(int startIndex, int length,
                               const Base::SharedString& hint = {}) const;
  Base::SharedString Substring(int startIndex, const Base::SharedString& hint = {}) const {
    return Substring(startIndex, ToEnd, hint);
  }
  Base::SharedString ToString(const Base::SharedString& hint) const { return Substring(0, hint); }
  Base::SharedString ToString(int startIndex, int length = ToEnd,
                              const Base::SharedString& hint = {}) const {
    return Substring(startIndex, length, hint);
  }

  // These look the text up by way of the shared temporary string: see StringInternUtility.
  Base::SharedString ToString(int startIndex, int length,
                              const StringInternUtils::StringHints& hints) const;
  Base::SharedString ToString(const StringInternUtils::StringHints& hints) const {
    return ToString(0, ToEnd, hints);
  }

  // As much of the range as the value holds. Raises std::invalid_argument for a start outside the
  // storage.
  SmallString8 ToSmallString8(int startIndex = 0, int count = ToEnd) const;
  SmallString16 ToSmallString16(int startIndex = 0, int count = ToEnd) const;
  SmallString32 ToSmallString32(int startIndex = 0, int count = ToEnd) const;
  SmallString64 ToSmallString64(int startIndex = 0, int count = ToEnd) const;
  SmallString128 ToSmallString128(int startIndex = 0, int count = ToEnd) const;
  SmallString32Utf8 ToSmallString32Utf8(int startIndex = 0, int count = ToEnd) const;
  SmallString64Utf8 ToSmallString64Utf8(int startIndex = 0, int count = ToEnd) const;
  SmallString128Utf8 ToSmallString128Utf8(int startIndex = 0, int count = ToEnd) const;
  SmallString512Utf8 ToSmallString512Utf8(int startIndex = 0, int count = ToEnd) const;
  SmallString1024Utf8 ToSmallString1024Utf8(int startIndex = 0, int count = ToEnd) const;

  // These gather the digits before the decimal mark, skip what else there is, and wrap. White space
  // after a minus ends the number.
  std::int64_t ToInt64(int startIndex = 0, int length = ToEnd) const;
  std::int64_t ToInt64Base16(int startIndex = 0, int length = ToEnd) const;
  std::int32_t ToInt32(int startIndex = 0, int length = ToEnd) const;
  std::uint32_t ToUInt32(int startIndex = 0, int length = ToEnd) const;
  std::int16_t ToShort(int startIndex = 0, int length = ToEnd) const;
  std::uint16_t ToUShort(int startIndex = 0, int length = ToEnd) const;

  // These stop at anything that is not part of a number. A decimal drops the decimals that it has
  // no room for, and raises std::overflow_error when its integer part is too large.
  double ToDouble(int startIndex = 0, int length = ToEnd) const;
  float ToFloat(int startIndex = 0, int length = ToEnd) const;
  Base::Decimal ToDecimal(int startIndex = 0, int length = ToEnd) const;

  // Which of '.' and ',' groups the digits of the range and which is its decimal mark, zero being
  // neither. Of both the later is the mark; one alone is the mark unless it is repeated. Raises
  // std::out_of_range for a range outside the text.
  void GetCluesAboutNumberSeparator(int startIndex, int length, char16_t& separatorToIgnore,
                                    char16_t& separatorForDecimal) const;

 private:
  // The text of one argument of AppendFormat. Strings and integers need no allocation.
  class ArgumentText {
   public:
    template <class T>
    explicit ArgumentText(const T& value) {
      if constexpr (AnyString<T>) {
        _view = value;
      } else if constexpr (Integer<T>) {
        _view = std::string_view(_digits, std::to_chars(_digits, std::end(_digits), value).ptr);
      } else {
        _view = _text = Base::ToText(value);
      }
    }
    ArgumentText(const ArgumentText&) = delete;

    TextView View() const { return _view; }

   private:
    char _digits[20];
    std::string _text;
    TextView _view;
  };

  // Makes room for `count` more units. Raises std::overflow_error when no text can be that long.
  void EnsureCapacity(std::int64_t count) {
    if (count > Capacity() - _bufferPos) Grow(count);
  }

  // Returns the old storage, for a caller that is still reading from it.
  std::vector<char16_t> Grow(std::int64_t count);

  // Lengthens the text, and returns the new units for the caller to write.
  std::span<char16_t> Extend(std::int64_t count) {
    EnsureCapacity(count);
    const std::span<char16_t> added = GetBuffer().subspan(_bufferPos, count);
    _bufferPos += static_cast<int>(count);
    return added;
  }

  // Whether the value is text that would move or change with this builder's.
  template <class T>
  bool Holds(const T& value) const {
    if constexpr (AnyString<T>) return TextView(value).LiesIn(_buffer);
    return false;
  }

  std::span<char16_t> Units() { return GetBuffer().first(_bufferPos); }
  std::u16string_view Clip(int startIndex, int count) const;
  std::u16string_view SearchWindow(int startIndex, int count) const;

  template <class Value>
  Value ToSmallString(int startIndex, int count) const;

  StringBuilder& AppendText(TextView value, int startIndex, int count);
  void AppendFormatted(TextView format, std::initializer_list<TextView> args);
  void AppendFormattedStrings(TextView format, TextView str0, TextView str1 = {},
                              TextView str2 = {}) {
    AppendFormatted(format, {str0, str1, str2});
  }

  template <class AppendValue>
  void InsertWith(int index, AppendValue append) {
    CheckNotNegative(index);
    const int end = _bufferPos;
    append();
    std::ranges::rotate(Units().subspan(std::min(index, end)), Units().begin() + end);
  }
  static void CheckNotNegative(int value);

  StringBuilder& AppendInteger(std::uint64_t magnitude, bool isNegative, TextView format);
  void AppendZeros(int count);
  void AppendDigits(std::uint64_t value, int width);
  int AppendScaled(std::uint64_t scaled, int decimals, char16_t mark);
  int AppendSignificant(double magnitude, double enough, int maxDecimals, char16_t mark);
  void AppendHuge(std::floating_point auto magnitude);
  void AppendRoundedDecimals(double value, int decimals);
  void AppendExactDecimals(double value, int decimals);

  std::vector<char16_t> _buffer;
  int _bufferPos = 0;
};

template <std::ranges::random_access_range Strings>
StringBuilder& StringBuilder::Join(TextView separator, const Strings& value, int startIndex,
                                   int count) {
  if (Holds(separator) || std::ranges::any_of(value, [&](TextView text) { return Holds(text); })) {
    return Append(StringBuilder().Join(separator, value, startIndex, count));
  }
  const auto end = std::min<std::int64_t>(std::int64_t{startIndex} + count, std::ssize(value));
  for (std::int64_t i = std::max(startIndex, 0); i < end; ++i) {
    Append(std::ranges::begin(value)[i]);
    if (i + 1 < end) Append(separator);
  }
  return *this;
}

}  // namespace Vell::Text

template <>
struct std::hash<Vell::Text::StringBuilder> {
  std::size_t operator()(const Vell::Text::StringBuilder& builder) const {
    return static_cast<std::uint32_t>(builder.GetHashCode());
  }
};
