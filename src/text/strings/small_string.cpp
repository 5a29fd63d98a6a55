/*
 * Holds the SmallString members that take a std::any, convert to UTF-8 or need a shared buffer,
 * and instantiates them for the ten named types. Text work goes to SmallStringCommon as bare
 * bytes, with IsUtf8 telling it how to decode them.
 */
#include "text/strings/small_string.h"

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/base/type_name.h"
#include "platform/base/unicode.h"

namespace Vell::Text {

template <std::size_t N, SmallStringKind Kind>
std::u16string_view SmallString<N, Kind>::ToTempString() const {
  // Each instantiation has its own static ring, sized by N because N bytes never decode to more
  // than N UTF-16 units.
  static Base::Immortal<TempStringRing> ring(N);
  return Common::ToTempString(Bytes(), *ring, IsUtf8);
}

template <std::size_t N, SmallStringKind Kind>
std::string SmallString<N, Kind>::ToUtf8() const {
  return Base::ToUtf8(ToString());
}

template <std::size_t N, SmallStringKind Kind>
std::any SmallString<N, Kind>::ToType(const std::type_info& type) const {
  throw Base::NotImplementedError("A value string does not convert to " + Base::FullTypeName(type) +
                                  ".");
}

template <std::size_t N, SmallStringKind Kind>
int SmallString<N, Kind>::CompareTo(const std::any& object) const {
  // The value's own type is tried first because the shared comparison does not accept all ten
  // types, SmallString128 for one.
  if (const auto* other = std::any_cast<SmallString>(&object)) return CompareTo(*other);
  return Common::CompareTo(Bytes(), object, IsUtf8);
}

template <std::size_t N, SmallStringKind Kind>
bool SmallString<N, Kind>::Equals(const std::any& object) const {
  if (!IsUtf8) return CompareTo(object) == 0;
  if (const auto text = TextView::FromAny(object)) return Equals(*text);
  // An object of another type gives an empty optional, which never equals the bytes, so the answer
  // is false and not an error.
  return BytesIfOneOf<SmallString, SmallString16, SmallString8>(object) == Bytes();
}

// These members are defined in this source file, so a size without a line here fails to link once
// one of them is used.
template class SmallString<8, SmallStringKind::OneByte>;
template class SmallString<16, SmallStringKind::OneByte>;
template class SmallString<32, SmallStringKind::OneByte>;
template class SmallString<64, SmallStringKind::OneByte>;
template class SmallString<128, SmallStringKind::OneByte>;
template class SmallString<32, SmallStringKind::Utf8>;
template class SmallString<64, SmallStringKind::Utf8>;
template class SmallString<128, SmallStringKind::Utf8>;
template class SmallString<512, SmallStringKind::Utf8>;
template class SmallString<1024, SmallStringKind::Utf8>;

}  // namespace Vell::Text
