#pragma once

#include <any>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/base/culture.h"
#include "platform/base/date_time.h"
#include "platform/base/decimal.h"
#include "text/strings/small_string_common.h"
#include "text/strings/text_view.h"

namespace Vell::Text {

enum class SmallStringKind {
  OneByte,  // Keeps the low byte of each UTF-16 unit.
  Utf8,
};

// The kind of value that a convertible type holds.
enum class TypeCode { Object = 1 };

// A string that is a plain value of exactly N bytes: its text, then zeros. Use it under one of the
// ten names below. Indexes and lengths count UTF-16 units. Only Clone, ToString, ToUtf8 and
// ToDateTime allocate.
template <std::size_t N, SmallStringKind Kind>
class SmallString {
  using Common = SmallStringCommon;
  static constexpr bool IsUtf8 = Kind == SmallStringKind::Utf8;

 public:
  static const SmallString Empty;

  constexpr SmallString() = default;

  // As many whole characters of the slice as fit. Raises std::invalid_argument when there is text
  // and `startIndex` is outside it.
  SmallString(TextView chars, int startIndex, int length) {
    Common::CopyFrom(GetBytes(), chars, startIndex, length, IsUtf8);
  }

  // The same for UTF-8. The whole of an ASCII text that fits is taken in one pass.
  template <Utf8String String>
  SmallString(const String& chars, int startIndex, int length) {
    std::string_view bytes;
    if constexpr (std::is_pointer_v<String>) {
      if (chars) bytes = chars;
    } else {
      bytes = chars;
    }
    if (startIndex != 0 || std::cmp_less(length, bytes.size()) || bytes.size() > N ||
        !Ascii::CopyToWords(bytes, GetBytes())) {
      _value = {};
      Common::CopyFrom(GetBytes(), TextView(chars), startIndex, length, IsUtf8);
    }
  }

  // A SmallString64 also converts from a string. Raises std::overflow_error when it is too long.
  template <AnyString String>
  requires(N == 64 && !IsUtf8) SmallString(const String& str) {
    Common::Concat(GetBytes(), str, {}, false);
  }

  void Clear() { _value = {}; }

  // The whole storage, and the part of it that holds the text.
  std::span<char, N> GetBytes() { return std::span<char, N>(reinterpret_cast<char*>(&_value), N); }
  std::string_view Bytes() const {
    return {reinterpret_cast<const char*>(&_value),
            static_cast<std::size_t>(Common::GetLengthBinarySearch(_value))};
  }

  int Length() const {
    return IsUtf8 ? Common::GetLengthUtf16(Bytes()) : Common::GetLengthBinarySearch(_value);
  }
  int LengthBytes() const requires IsUtf8 { return Common::GetLengthBinarySearch(_value); }

  // The characters, read in place.
  TextView View() const { return Common::Characters(Bytes(), IsUtf8); }
  TextView::Iterator begin() const { return View().begin(); }
  std::default_sentinel_t end() const { return {}; }

  // The characters in a buffer that all values of this type share. Valid until eight more calls on
  // this type have been made, on any thread.
  std::u16string_view ToTempString() const;

  // The bytes read as UTF-8, whatever the kind: of a one-byte value, only ASCII comes back whole.
  std::u16string ToString() const { return Common::ToString(Bytes(), IsUtf8); }
  std::string ToUtf8() const;

  std::any Clone() const { return *this; }

  // These never fail: see SmallStringCommon for what they accept. The narrow types wrap.
  bool ToBoolean() const { return Common::ToBoolean(Bytes()); }
  std::int64_t ToInt64() const { return Common::ToInt64(Bytes()); }
  char16_t ToChar() const { return static_cast<char16_t>(ToInt64()); }
  std::int8_t ToSByte() const { return static_cast<std::int8_t>(ToInt64()); }
  std::uint8_t ToByte() const { return static_cast<std::uint8_t>(ToInt64()); }
  std::int16_t ToInt16() const { return static_cast<std::int16_t>(ToInt64()); }
  std::uint16_t ToUInt16() const { return static_cast<std::uint16_t>(ToInt64()); }
  std::int32_t ToInt32() const { return static_cast<std::int32_t>(ToInt64()); }
  std::uint32_t ToUInt32() const { return static_cast<std::uint32_t>(ToInt64()); }
  std::uint64_t ToUInt64() const { return static_cast<std::uint64_t>(ToInt64()); }
  Base::Decimal ToDecimal() const { return Base::Decimal(ToInt64()); }
  double ToDouble() const { return Common::ToDouble(Bytes()); }
  float ToSingle() const { return static_cast<float>(ToDouble()); }

  // Raises a FormatError when the text is not a date.
  Base::DateTime ToDateTime(const Base::Culture& culture = Base::Culture::Current()) const {
    return Base::DateTime::Parse(View().ToString(), culture);
  }

  // No other conversion is offered: always raises a NotImplementedError.
  std::any ToType(const std::type_info& type) const;
  TypeCode GetTypeCode() const { return TypeCode::Object; }

  constexpr int GetHashCode() const { return Common::GetHashCode(_value); }
  constexpr std::uint32_t GetContainerHash() const { return Common::GetContainerHash(_value); }

  // The order of SmallStringCommon::CompareNonOrdinal: negative, zero or positive.
  static int CompareNonOrdinal(const SmallString& strA, const SmallString& strB) {
    return Common::CompareNonOrdinal(strA.Bytes(), strB.Bytes());
  }
  static int CompareNonOrdinal(const SmallString& strA, const AnyString auto& strB) {
    return Common::CompareNonOrdinal(strA.Bytes(), strB, IsUtf8);
  }
  int CompareTo(const SmallString& other) const { return CompareNonOrdinal(*this, other); }
  int CompareTo(const AnyString auto& other) const { return CompareNonOrdinal(*this, other); }

  // Takes this type, and what SmallStringCommon::CompareTo takes.
  int CompareTo(const std::any& object) const;

  bool Equals(const SmallString& other) const {
    return std::memcmp(&_value, &other._value, N) == 0 ||
           Common::HaveSameText(_value, other._value);
  }
  bool Equals(const AnyString auto& other) const { return Common::Equals(Bytes(), other, IsUtf8); }

  // A one-byte value answers by CompareTo, errors included. A UTF-8 value can equal its own type, a
  // string, a SmallString8 or a SmallString16, and differs from everything else.
  bool Equals(const std::any& object) const;

  bool operator==(const SmallString& other) const { return Equals(other); }
  bool operator==(const AnyString auto& other) const { return Equals(other); }
  std::strong_ordering operator<=>(const SmallString& other) const {
    return CompareTo(other) <=> 0;
  }
  // A UTF-8 value orders among its own kind by the rank of its bytes and against a string by text.
  // Those two orders differ, so only the first is an operator; CompareTo offers both.
  std::strong_ordering operator<=>(const AnyString auto& other) const requires(!IsUtf8) {
    return CompareTo(other) <=> 0;
  }

 private:
  std::array<std::uint64_t, N / 8> _value{};
};

template <std::size_t N, SmallStringKind Kind>
constexpr SmallString<N, Kind> SmallString<N, Kind>::Empty;

using SmallString8 = SmallString<8, SmallStringKind::OneByte>;
using SmallString16 = SmallString<16, SmallStringKind::OneByte>;
using SmallString32 = SmallString<32, SmallStringKind::OneByte>;
using SmallString64 = SmallString<64, SmallStringKind::OneByte>;
using SmallString128 = SmallString<128, SmallStringKind::OneByte>;
using SmallString32Utf8 = SmallString<32, SmallStringKind::Utf8>;
using SmallString64Utf8 = SmallString<64, SmallStringKind::Utf8>;
using SmallString128Utf8 = SmallString<128, SmallStringKind::Utf8>;
using SmallString512Utf8 = SmallString<512, SmallStringKind::Utf8>;
using SmallString1024Utf8 = SmallString<1024, SmallStringKind::Utf8>;

// The text bytes of the object, when it holds a value string of one of these types.
template <class... Values>
std::optional<std::string_view> BytesIfOneOf(const std::any& object) {
  std::optional<std::string_view> bytes;
  const auto take = [&](const auto* held) {
    if (held) bytes = held->Bytes();
  };
  (take(std::any_cast<Values>(&object)), ...);
  return bytes;
}

}  // namespace Vell::Text

template <std::size_t N, Vell::Text::SmallStringKind Kind>
struct std::hash<Vell::Text::SmallString<N, Kind>> {
  // Not noexcept, so that the standard containers store the hash and do not compute it again.
  std::size_t operator()(const Vell::Text::SmallString<N, Kind>& value) const {
    return value.GetContainerHash();
  }
};
