/*
 * Builds UTF-16 text in a vector whose size is the capacity, while _bufferPos marks where the text
 * ends. Shortening mostly just moves that mark, so units behind it are leftovers and must not be
 * read as text. Clip cuts requested ranges down to the text for the searching, replacing and
 * extracting methods. Appending enlarges the vector through Grow, which hands the old storage back
 * so that a source lying in it can still be read. Methods that edit repeatedly first check whether
 * their arguments lie in this very buffer.
 */
#include "text/builder/string_builder.h"

#include <stdexcept>
#include <utility>

#include "platform/base/culture_text.h"
#include "platform/base/unicode.h"

namespace Vell::Text {
namespace {

// The first growth goes straight to this, so that a short-lived builder seldom grows twice.
constexpr std::int64_t MinGrownCapacity = 250;

constexpr int PatternLength = 3;  // Of "{0}".

bool IsAnyOf(char16_t unit, TextView set) { return std::ranges::find(set, unit) != set.end(); }

// The argument that the format names at `at`, or null.
const TextView* CheckIsPattern(TextView::Iterator at, std::span<const TextView> args) {
  // The iterator is a copy, so the caller's position stays put when there is no match.
  if (*at != u'{' || ++at == std::default_sentinel) return nullptr;
  const std::size_t index = *at - u'0';
  // A unit below '0' gives a negative difference, which becomes a huge index and fails here. Just
  // one digit is read, so "{12}" is not a pattern.
  if (index >= args.size() || ++at == std::default_sentinel || *at != u'}') return nullptr;
  return &args[index];
}

// Given a reversed view, this counts from the end, which is how the TrimEnd methods use it.
int CountLeading(const auto& units, auto belongs) {
  return static_cast<int>(std::ranges::find_if_not(units, belongs) - units.begin());
}

}  // namespace

StringBuilder::StringBuilder(int initialCapacity)
    : _buffer(initialCapacity > 0 ? initialCapacity : DefaultCapacity) {}

StringBuilder StringBuilder::Create(int initialCapacity) { return StringBuilder(initialCapacity); }

StringBuilder::StringBuilder(TextView value) : StringBuilder(static_cast<int>(value.Length())) {
  Append(value);
}

// The position is reset along with the buffer, since the source would otherwise claim text in an
// empty vector.
StringBuilder::StringBuilder(StringBuilder&& other) noexcept
    : _buffer(std::exchange(other._buffer, {})), _bufferPos(std::exchange(other._bufferPos, 0)) {}

StringBuilder& StringBuilder::operator=(StringBuilder&& other) noexcept {
  // The exchange takes the old buffer out before the assignment, so a builder moved onto itself
  // keeps its text.
  _buffer = std::exchange(other._buffer, {});
  _bufferPos = std::exchange(other._bufferPos, 0);
  return *this;
}

void StringBuilder::SetLength(int length) {
  CheckNotNegative(length);
  // This can only shorten the text; a length beyond the current one changes nothing.
  _bufferPos = std::min(_bufferPos, length);
}

bool StringBuilder::IsNullOrWhiteSpace(const StringBuilder* sb) {
  return !sb || std::ranges::all_of(sb->View(), Base::IsWhiteSpace);
}

void StringBuilder::DisposeMemory() {
  // Assigning a new vector gives the storage back, whereas clear() would keep it.
  _buffer = std::vector<char16_t>();
  _bufferPos = 0;
}

StringBuilder& StringBuilder::AppendLine(TextView value) {
  Append(value);
  // An empty value adds a line break even if the text already ends in one. Otherwise "a\n" gets no
  // second break.
  return !value.IsEmpty() && View().back() == u'\n' ? *this : Append(u'\n');
}

void StringBuilder::Remove(int startIndex, int length) {
  CheckNotNegative(length);
  // A negative start uses up part of the length: start -2 with length 5 removes the first 3 units.
  const std::u16string_view removed = Clip(startIndex, length + std::min(startIndex, 0));
  if (removed.empty()) return;
  // Closes the gap by moving the tail down: removing 2 units at 1 from "abcdef" leaves "adef" once
  // the position drops to 4.
  std::shift_left(Units().begin() + std::max(startIndex, 0), Units().end(), removed.size());
  _bufferPos -= static_cast<int>(removed.size());
}

void StringBuilder::Replace(char16_t oldChar, char16_t newChar, int startIndex, int count) {
  const std::u16string_view range = Clip(startIndex, count);
  // Clip returns a read-only view, so its offset in the buffer is used to get the same range as
  // writable units.
  std::ranges::replace(Units().subspan(range.data() - _buffer.data(), range.size()), oldChar,
                       newChar);
}

StringBuilder& StringBuilder::Replace(TextView oldStr, TextView newStr, int startIndex,
                                      int length) {
  if (oldStr.IsEmpty() || IsEmpty() || oldStr == newStr) return *this;
  // Text inside this buffer would shift during the edits, so the call starts again with separate
  // strings.
  if (Holds(oldStr) || Holds(newStr)) {
    return Replace(oldStr.ToString(), newStr.ToString(), startIndex, length);
  }
  CheckNotNegative(startIndex);
  const int oldLength = static_cast<int>(oldStr.Length());
  const int newLength = static_cast<int>(newStr.Length());
  int position = startIndex;
  int remaining = static_cast<int>(Clip(startIndex, length).size());
  for (int found; (found = IndexOf(oldStr, position, remaining)) >= 0;) {
    Remove(found, oldLength);
    Insert(found, newStr);
    // What remains is counted in units of the original range, and the search resumes behind the
    // inserted text, so a replacement is never replaced again. For "a" to "bb" in "aXa", the first
    // match at 0 leaves 2 units to search from position 2. The second, at 3, leaves 0 and ends the
    // loop with "bbXbb".
    remaining -= found + oldLength - position;
    position = found + newLength;
  }
  return *this;
}

int StringBuilder::IndexOf(char16_t c, int startIndex, int count) const {
  return IndexOfAny(std::u16string_view(&c, 1), startIndex, count);
}

int StringBuilder::IndexOf(TextView toFind, int startIndex, int count) const {
  // An empty pattern would match at once, so it is declared not found.
  if (toFind.IsEmpty()) return -1;
  const auto match = std::ranges::search(SearchWindow(startIndex, count), toFind);
  // Measured from the start of the buffer, so the result is an index into the whole text and not
  // into the window.
  return match.empty() ? -1 : static_cast<int>(match.data() - _buffer.data());
}

int StringBuilder::IndexOfAny(TextView anyOf, int startIndex, int count) const {
  // The loop needs a reference, because the index is worked out from the unit's address.
  for (const char16_t& unit : SearchWindow(startIndex, count)) {
    if (IsAnyOf(unit, anyOf)) return static_cast<int>(&unit - _buffer.data());
  }
  return -1;
}

bool StringBuilder::Contains(TextView value) const {
  // An empty value counts as contained only in an empty builder.
  return value.IsEmpty() ? IsEmpty() : IndexOf(value) >= 0;
}

bool StringBuilder::StartsWith(TextView value) const {
  // The substr call shortens itself to the text, so a value longer than the text simply compares
  // unequal.
  return !value.IsEmpty() && value == View().substr(0, value.Length());
}

bool StringBuilder::EndsWith(TextView value) const {
  const std::size_t length = value.Length();
  // The length is compared first, as the subtraction would otherwise wrap round for a value longer
  // than the text.
  return length > 0 && length <= View().size() && value == View().substr(_bufferPos - length);
}

bool StringBuilder::Equals(TextView str, int startIndex, int length) const {
  if (str.IsEmpty()) return IsEmpty();
  const std::int64_t available = static_cast<std::int64_t>(str.Length()) - startIndex;
  // The chosen part of the string must lie wholly inside it and be as long as the entire text. The
  // 64-bit difference cannot overflow for a negative start.
  if (startIndex < 0 || available <= 0 || available < length || length != _bufferPos) return false;
  return std::ranges::equal(
      View(), std::views::counted(std::ranges::next(str.begin(), startIndex), length));
}

int StringBuilder::GetHashCode() const {
  std::uint32_t lanes[2] = {5381, 5381};
  // Even and odd positions feed separate lanes, and hashing stops at a null unit, so texts that
  // differ only behind one hash alike. For "a" the first lane becomes 5381 * 33 ^ 97 = 177604 and
  // the second stays 5381. Unsigned arithmetic makes the overflow well defined.
  for (int i = 0; i < _bufferPos && _buffer[i] != u'\0'; ++i) {
    lanes[i % 2] = lanes[i % 2] * 33 ^ _buffer[i];
  }
  return static_cast<int>(lanes[0] + lanes[1] * 1566083941);
}

void StringBuilder::ToLower() {
  for (char16_t& unit : Units()) {
    // Only the ASCII letters change here; the overload that takes a culture handles other letters.
    if (unit >= u'A' && unit <= u'Z') unit += u'a' - u'A';
  }
}

void StringBuilder::ToUpper() {
  for (char16_t& unit : Units()) {
    if (unit >= u'a' && unit <= u'z') unit -= u'a' - u'A';
  }
}

StringBuilder& StringBuilder::ToLower(const Base::Culture& culture) {
  // Units are mapped one for one, so the length stays the same.
  for (char16_t& unit : Units()) unit = Base::ToLower(unit, culture);
  return *this;
}

StringBuilder& StringBuilder::ToUpper(const Base::Culture& culture) {
  for (char16_t& unit : Units()) unit = Base::ToUpper(unit, culture);
  return *this;
}

StringBuilder& StringBuilder::TrimStart() {
  Remove(0, CountLeading(View(), Base::IsWhiteSpace));
  return *this;
}

StringBuilder& StringBuilder::TrimEnd() {
  // Trimming the end moves no units, unlike trimming the start, which shifts the rest down.
  _bufferPos -= CountLeading(View() | std::views::reverse, Base::IsWhiteSpace);
  return *this;
}

StringBuilder& StringBuilder::Trim(TextView trimChars) {
  // The end goes first, so that fewer units have to be shifted for the start.
  return TrimEnd(trimChars).TrimStart(trimChars);
}

StringBuilder& StringBuilder::TrimStart(TextView trimChars) {
  Remove(0, CountLeading(View(), [&](char16_t unit) { return IsAnyOf(unit, trimChars); }));
  return *this;
}

StringBuilder& StringBuilder::TrimEnd(TextView trimChars) {
  _bufferPos -= CountLeading(View() | std::views::reverse,
                             [&](char16_t unit) { return IsAnyOf(unit, trimChars); });
  return *this;
}

Base::SharedString StringBuilder::Substring(int startIndex, int length,
                                            const Base::SharedString& hint) const {
  // Comes before the check of the start, so an empty builder gives an empty string even for a
  // negative one.
  if (IsEmpty()) return {};
  CheckNotNegative(startIndex);
  const std::u16string_view text = Clip(startIndex, length);
  // A hint with equal text is returned instead of building another string.
  return hint == text ? hint : Base::SharedString(text);
}

Base::SharedString StringBuilder::ToString(int startIndex, int length,
                                           const StringInternUtils::StringHints& hints) const {
  return StringInternUtils::StringInternUtility::StringBuilderToStringWithHints(*this, hints,
                                                                                startIndex, length);
}

template <class Value>
Value StringBuilder::ToSmallString(int startIndex, int count) const {
  // The view covers the whole buffer, leftovers included, so the count has to be clipped to the
  // text here.
  return Value(std::u16string_view(_buffer.data(), _buffer.size()), startIndex,
               static_cast<int>(Clip(startIndex, count).size()));
}

SmallString8 StringBuilder::ToSmallString8(int startIndex, int count) const {
  return ToSmallString<SmallString8>(startIndex, count);
}

SmallString16 StringBuilder::ToSmallString16(int startIndex, int count) const {
  return ToSmallString<SmallString16>(startIndex, count);
}

SmallString32 StringBuilder::ToSmallString32(int startIndex, int count) const {
  return ToSmallString<SmallString32>(startIndex, count);
}

SmallString64 StringBuilder::ToSmallString64(int startIndex, int count) const {
  return ToSmallString<SmallString64>(startIndex, count);
}

SmallString128 StringBuilder::ToSmallString128(int startIndex, int count) const {
  return ToSmallString<SmallString128>(startIndex, count);
}

SmallString32Utf8 StringBuilder::ToSmallString32Utf8(int startIndex, int count) const {
  return ToSmallString<SmallString32Utf8>(startIndex, count);
}

SmallString64Utf8 StringBuilder::ToSmallString64Utf8(int startIndex, int count) const {
  return ToSmallString<SmallString64Utf8>(startIndex, count);
}

SmallString128Utf8 StringBuilder::ToSmallString128Utf8(int startIndex, int count) const {
  return ToSmallString<SmallString128Utf8>(startIndex, count);
}

SmallString512Utf8 StringBuilder::ToSmallString512Utf8(int startIndex, int count) const {
  return ToSmallString<SmallString512Utf8>(startIndex, count);
}

SmallString1024Utf8 StringBuilder::ToSmallString1024Utf8(int startIndex, int count) const {
  return ToSmallString<SmallString1024Utf8>(startIndex, count);
}

std::vector<char16_t> StringBuilder::Grow(std::int64_t count) {
  // Compares with the room that is left, which also guarantees that the size clamped below can
  // hold the text and the addition.
  if (count > ToEnd - _bufferPos) throw std::overflow_error("The text would be too long.");
  std::vector<char16_t> larger(
      std::clamp<std::int64_t>((count + Capacity()) * 3 / 2, MinGrownCapacity, ToEnd));
  std::ranges::copy(View(), larger.begin());
  // The caller decides how long the old storage lives.
  return std::exchange(_buffer, std::move(larger));
}

std::u16string_view StringBuilder::Clip(int startIndex, int count) const {
  // The clamped start keeps substr from throwing, and substr cuts the count at the end: for 5
  // units, start 3 and count 10 give the last 2. A negative count gives an empty view.
  return View().substr(std::clamp(startIndex, 0, _bufferPos), std::max(count, 0));
}

std::u16string_view StringBuilder::SearchWindow(int startIndex, int count) const {
  if (IsEmpty()) return {};
  CheckNotNegative(startIndex);
  // A start behind the text is pulled back to the last unit, so a search from 9 in 5 units still
  // looks at unit 4.
  return Clip(std::min(startIndex, _bufferPos - 1), count);
}

StringBuilder& StringBuilder::AppendText(TextView value, int startIndex, int count) {
  const int start = std::max(startIndex, 0);
  const auto taken =
      std::min<std::int64_t>(count, static_cast<std::int64_t>(value.Length()) - start);
  // Also covers a start at or behind the end of the value, where the difference is zero or
  // negative.
  if (taken <= 0) return *this;
  std::vector<char16_t> outgrown;  // The value may lie in it.
  // Holding the old storage until the return lets a builder append its own text: CopyTo reads from
  // it after the buffers were swapped.
  if (taken > Capacity() - _bufferPos) outgrown = Grow(taken);
  value.CopyTo(Extend(taken), start);
  return *this;
}

void StringBuilder::AppendFormatted(TextView format, std::initializer_list<TextView> args) {
  // One append keeps the old storage only until it returns, so a later piece that lies in this
  // buffer could be gone by then. The result is therefore built in a second builder and appended
  // whole.
  if (Holds(format) || std::ranges::any_of(args, [&](TextView arg) { return Holds(arg); })) {
    StringBuilder formatted;
    formatted.AppendFormatted(format, args);
    Append(formatted);
    return;
  }
  for (TextView::Iterator at = format.begin(); at != format.end();) {
    // With "a" and "b", "{0}-{1}" becomes "a-b", while "{2}" names no argument and is copied unit
    // by unit.
    if (const TextView* arg = CheckIsPattern(at, args)) {
      Append(*arg);
      std::ranges::advance(at, PatternLength);
    } else {
      Append(*at);
      ++at;
    }
  }
}

void StringBuilder::CheckNotNegative(int value) {
  if (value < 0) throw std::out_of_range("An index or a length is negative.");
}

}  // namespace Vell::Text
