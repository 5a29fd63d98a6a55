/*
 * Turns encoded bytes or a range of builder text into strings, writing short text into one static
 * buffer and longer text straight into a string of its own. Decoding and builder copying both pass
 * through Produce, which chooses by the unit count. The result is then handed out as a view,
 * looked up among hints or pooled strings, or copied. Nothing here locks, and the next short text
 * overwrites the buffer, so a borrowed view must be used or copied before then.
 */
#include "text/strings/string_intern_utility.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/base/errors.h"
#include "platform/base/unicode.h"

namespace Vell::StringInternUtils {
namespace {

constexpr std::size_t SharedSize = StringInternUtility::sInternalStringSize;
constexpr std::size_t TerminatorCount = 4;

std::span<char16_t> InternalString() {
  static std::array<char16_t, SharedSize> buffer;
  return buffer;
}

// Has `write` fill `length` units: those of the shared string, or a new string's above `maxShared`.
template <class Write>
TempString Produce(std::size_t length, std::size_t maxShared, Write write) {
  if (length == 0) return {};
  // With a limit of 4096 a text of 4096 units still goes into the buffer; with 4095 it gets its
  // own string.
  if (length > maxShared) {
    std::u16string text(length, u'\0');
    write(std::span(text));
    return Base::SharedString(std::move(text));
  }
  // The terminators come second, because the source may be the shared string itself.
  write(InternalString().first(length));
  return StringInternUtility::SetInternalStringLength(static_cast<int>(length));
}

TempString Decode(const Base::Encoding& encoding, std::string_view bytes, std::size_t maxShared) {
  return Produce(encoding.GetCharCount(bytes), maxShared,
                 [&](std::span<char16_t> units) { encoding.GetChars(bytes, units); });
}

}  // namespace

std::string TempString::ToUtf8() const { return Base::ToUtf8(_view); }

std::u16string_view StringInternUtility::SetInternalStringLength(std::span<char16_t> internalString,
                                                                 int length) {
  if (!internalString.data()) throw Base::NullReferenceError("sInternalString is null");
  // Has to come before the subspan and the cast to std::size_t, where a negative length would turn
  // into a huge one.
  if (length < 0) throw std::out_of_range(std::to_string(length) + " < 0");
  if (length > std::ssize(internalString)) {
    throw std::out_of_range(std::to_string(length) + " > " + std::to_string(internalString.size()));
  }
  const std::span<char16_t> rest = internalString.subspan(length);
  // In 4096 units, a length of 100 zeroes units 100 to 103, 4094 leaves room for two zeros, and
  // 4096 for none.
  std::fill_n(rest.begin(), std::min(rest.size(), TerminatorCount), u'\0');
  return {internalString.data(), static_cast<std::size_t>(length)};
}

std::u16string_view StringInternUtility::SetInternalStringLength(int length) {
  return SetInternalStringLength(InternalString(), length);
}

Base::SharedString StringInternUtility::CreateStringFromTempString(
    const TempString& maybeTempString) {
  return maybeTempString.IsTemporary() ? Base::SharedString(maybeTempString.View())
                                       : maybeTempString._owner;
}

void StringInternUtility::CopyFromStringToString(Text::TextView src, std::span<char16_t> dst) {
  const std::size_t length = src.Length();
  if (length > dst.size()) throw std::out_of_range("The destination is shorter than the source.");
  // CopyTo fills the whole span it is given, hence the cut. Units after the text keep their
  // values, and no terminator is added.
  src.CopyTo(dst.first(length));
}

TempString StringInternUtility::GetTemporaryStringFromEncoding(const Base::Encoding& encoding,
                                                               std::string_view bytes, int index,
                                                               int byteLength) {
  // An index past the end makes the difference negative and so fails even for length 0: with 10
  // bytes, index 12 gives 0 > -2. Index 10 passes and yields empty text.
  if (index < 0 || byteLength < 0 || byteLength > std::ssize(bytes) - index) {
    throw std::out_of_range("The range is outside the bytes.");
  }
  // One unit below the buffer's size, so that a non-empty temporary result has at least one zero
  // after it.
  return Decode(encoding, bytes.substr(index, byteLength == 0 ? bytes.npos : byteLength),
                SharedSize - 1);
}

Base::SharedString StringInternUtility::CreateStringFromEncoding(std::string_view bytes,
                                                                 const Base::Encoding& encoding,
                                                                 bool intern) {
  // May fill the buffer to its last unit, because the view is interned or copied before this
  // returns.
  const TempString text = Decode(encoding, bytes, SharedSize);
  return intern ? InternInternalString(text) : CreateStringFromTempString(text);
}

TempString StringInternUtility::StringBuilderToTempString(Text::TextView sb, int startIndex,
                                                          int length) {
  if (sb.IsEmpty() || length <= 0) return {};
  if (startIndex < 0) throw std::out_of_range("The start index is negative.");
  // Negative when the start lies past the end, which the clamp turns into empty text. Of 10 units,
  // start 7 leaves 3, and start 12 gives -2, hence 0.
  const std::ptrdiff_t available = static_cast<std::ptrdiff_t>(sb.Length()) - startIndex;
  return Produce(std::clamp<std::ptrdiff_t>(available, 0, length), SharedSize,
                 [&](std::span<char16_t> units) { sb.CopyTo(units, startIndex); });
}

Base::SharedString StringInternUtility::StringBuilderToStringIntern(Text::TextView sb,
                                                                    int startIndex, int length) {
  const TempString text = StringBuilderToTempString(sb, startIndex, length);
  return text.IsTemporary() ? InternInternalString(text) : text._owner;
}

Base::SharedString StringInternUtility::StringBuilderToStringWithHints(Text::TextView sb,
                                                                       const StringHints& hints,
                                                                       int startIndex, int length) {
  if (sb.IsEmpty()) return {};
  const TempString text = StringBuilderToTempString(sb, startIndex, length);
  const auto hint = hints.find(text.View());
  return hint != hints.end() ? hint->second : CreateStringFromTempString(text);
}

Base::SharedString StringInternUtility::InternInternalString(const TempString& internalStr) {
  // Searching by the borrowed text first means that a pooled text costs no copy. On a miss the
  // pool gets a copy, because the buffer will be overwritten.
  if (const auto interned = Base::InternPool::Find(internalStr)) return *interned;
  return Base::InternPool::Intern(CreateStringFromTempString(internalStr));
}

}  // namespace Vell::StringInternUtils
