/*
 * Moves a window over borrowed bytes and compares, searches and parses what lies in it. The window
 * is three positions in _line: Select and SelectLine set all of them, while Trim and Narrow change
 * only the first and last byte, so that MoveToNextLine can still go on from endLinePosition.
 * Reading calls get their bytes through Window, WindowFrom or Range, which handle empty windows
 * and starts past the end. Indexes in and out are relative to the window, so they lose their
 * meaning once it moves.
 */
#include "text/memory/byte_array_parser.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/base/culture_text.h"
#include "platform/base/errors.h"
#include "platform/base/unicode.h"
#include "text/strings/ascii.h"

namespace Vell::Text {
namespace {

constexpr int MaxInt = std::numeric_limits<int>::max();

void CheckRange(bool isInRange) {
  if (!isInRange) throw std::out_of_range("The position or width is outside the data.");
}

// Only ASCII: in UTF-8 no byte of a longer sequence is white space, 0x85 and 0xA0 included.
bool IsSpace(std::uint8_t byte) { return byte < 0x80 && Base::IsWhiteSpace(byte); }

bool IsLowByteOf(char byte, char16_t unit) { return byte == static_cast<char>(unit); }

// A window shorter or longer than the value never matches. Taking the byte as uint8_t keeps 0xE9
// at 233, where a signed char would make it negative and unequal to the same character code.
bool Matches(std::string_view bytes, TextView value, bool ignoreCase) {
  const Base::Culture& culture = Base::Culture::Current();
  return std::ranges::equal(bytes, value, [&](std::uint8_t byte, char16_t unit) {
    return byte == unit ||
           (ignoreCase && Base::ToLower(byte, culture) == Base::ToLower(unit, culture));
  });
}

// Takes a leading minus off the text, and returns whether there was one.
bool PopMinus(std::string_view& text) {
  const bool isNegative = text.starts_with('-');
  text.remove_prefix(isNegative);
  return isNegative;
}

// Expects digits only, which the caller has checked. "25" gives a numerator of 25 and a scale of
// about 0.01, hence about 0.25.
float FractionOf(std::string_view digits) {
  int numerator = 0;
  float scale = 1;
  for (const char digit : digits) {
    // By now there are more digits than a float can tell apart.
    if (numerator > (MaxInt - (digit - '0')) / 10) break;
    numerator = numerator * 10 + (digit - '0');
    scale *= 0.1f;
  }
  return scale * static_cast<float>(numerator);
}

}  // namespace

ByteArrayParser::ByteArrayParser(const void* address, std::size_t length)
    : _data(static_cast<const char*>(address), address ? length : 0) {
  // Keeps the length below the largest int, so that endLinePosition + 1 cannot overflow even at
  // the end of the data.
  if (_data.size() >= MaxInt) throw std::overflow_error("The data is too long to parse.");
}

ByteArrayParser::ByteArrayParser(void* address, std::size_t length)
    : ByteArrayParser(static_cast<const void*>(address), length) {
  // Points at the same bytes as _data, so what SetAt writes is seen by later reads.
  _writableData = static_cast<char*>(address);
}

bool ByteArrayParser::MoveToNextLine(char16_t nextLineCharacter) {
  // The initial endLinePosition of -1 makes the first line start at 0. In "ab\ncd" the lines start
  // at 0 and 3; the third call selects position 6, past the five bytes, and returns false. A line
  // feed at the very end adds no empty line.
  SelectLine(_line.endLinePosition + 1, static_cast<char>(nextLineCharacter));
  return _line.position < DataLength();
}

void ByteArrayParser::SetWidth(int lenght) {
  CheckRange(lenght >= -1);
  // Negative when the window starts past the data. The minimum then picks it, so the end is still
  // the data's length and the window is empty.
  const int rest = DataLength() - _line.position;
  Select(_line.position, _line.position + (lenght == -1 ? rest : std::min(lenght, rest)));
}

void ByteArrayParser::SetPosition(int position, int width) {
  CheckRange(position >= 0 && width >= -1);
  if (width == 0) return SelectLine(position, '\n');
  _line.position = position;
  SetWidth(width);
}

void ByteArrayParser::MovePosition(int addToPosition, int width) {
  // Tested before the addition, which could otherwise overflow; a sum below zero is left to
  // SetPosition to refuse.
  CheckRange(addToPosition <= MaxInt - _line.position);
  SetPosition(_line.position + addToPosition, width);
}

void ByteArrayParser::SetLinePosition(const AssetParserLineInfo& v) {
  // The position has no upper limit, because after the last line it lies past the data and such a
  // window must be restorable too.
  CheckRange(v.position >= 0 && v.endLinePosition >= -1 && v.endLinePosition <= DataLength() &&
             v.endTrimPosition >= -1 && v.endTrimPosition < DataLength());
  _line = v;
}

void ByteArrayParser::Trim() {
  // The first loop stops at the last byte and leaves it to the second. Three spaces at 0 to 2 end
  // with first at 2 and last at 1, which is an empty window.
  int& first = _line.position;
  int& last = _line.endTrimPosition;
  while (first < last && IsSpace(_data[first])) ++first;
  while (last >= first && IsSpace(_data[last])) --last;
}

void ByteArrayParser::Substring(int startIndex, int length) {
  const int width = GetLineWidth();
  const int start = std::clamp(startIndex, 0, width);
  // Any negative length means the rest. Comparing with width - start avoids the overflow that
  // start + length could have for a huge length.
  Narrow(start, length >= 0 && length < width - start ? start + length : width);
}

void ByteArrayParser::Slice(int startIndex, int endIndex) {
  const int width = GetLineWidth();
  // On five bytes, Slice(2, -1) is ordered to -1 and 2 and keeps bytes 0 and 1, while Slice(-3,
  // -1) keeps bytes 0 to 3.
  const auto [low, high] = std::minmax(startIndex, endIndex);
  const int start = std::clamp(low, 0, width);
  Narrow(start, std::clamp(high < 0 ? high + width : high, start, width));
}

void ByteArrayParser::SetAt(int index, std::uint8_t value) {
  const int at = DataIndex(index);
  if (!_writableData) throw Base::InvalidOperationError("The parser's data is read-only.");
  _writableData[at] = static_cast<char>(value);
}

bool ByteArrayParser::Equals(TextView value, bool ignoreCase) const {
  return Matches(Window(), value, ignoreCase);
}

bool ByteArrayParser::StartsWith(TextView value, int startIndex) const {
  return StartsWith(value, false, startIndex);
}

bool ByteArrayParser::StartsWith(TextView value, bool ignoreCase, int startIndex) const {
  // When fewer bytes are left than the value has, substr returns just those, and the unequal
  // lengths make the match fail.
  return Matches(WindowFrom(startIndex).substr(0, value.Length()), value, ignoreCase);
}

bool ByteArrayParser::EndsWith(TextView value, bool ignoreCase) const {
  const std::string_view window = Window();
  const std::size_t length = std::min(value.Length(), window.size());
  return Matches(window.substr(window.size() - length), value, ignoreCase);
}

int ByteArrayParser::IndexOf(char16_t toFind, int startIndex) const {
  // Only the low byte counts: U+0141 finds the byte 0x41, an 'A'.
  const char byte = static_cast<char>(toFind);
  const std::size_t found = WindowFrom(startIndex).find(byte);
  return byte == '\0' || found == std::string_view::npos ? -1
                                                         : startIndex + static_cast<int>(found);
}

int ByteArrayParser::LastIndexOf(char16_t toFind, int startIndex) const {
  const char byte = static_cast<char>(toFind);
  const std::size_t found = WindowFrom(startIndex).rfind(byte);
  return byte == '\0' || found == std::string_view::npos ? -1
                                                         : startIndex + static_cast<int>(found);
}

int ByteArrayParser::IndexOf(TextView toFind, int startIndex) const {
  const auto match = std::ranges::search(WindowFrom(startIndex), toFind, IsLowByteOf);
  // A failed search and an empty text both yield an empty range, which IndexOfMatch turns into -1.
  return IndexOfMatch({match.begin(), match.end()});
}

int ByteArrayParser::LastIndexOf(TextView toFind, int startIndex) const {
  const auto match = std::ranges::find_end(WindowFrom(startIndex), toFind, IsLowByteOf);
  return IndexOfMatch({match.begin(), match.end()});
}

bool ByteArrayParser::TryParseInt(int& value) const {
  std::string_view digits = Window();
  const bool isNegative = PopMinus(digits);
  value = 0;
  for (const char digit : digits) {
    if (!Ascii::IsDigit(digit)) return false;
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives 1.
    // The negation below is unsigned for the same reason, so "-2147483648" comes out right.
    value = static_cast<int>(static_cast<unsigned>(value) * 10 + (digit - '0'));
  }
  if (isNegative) value = static_cast<int>(-static_cast<unsigned>(value));
  return !digits.empty();
}

bool ByteArrayParser::TryParseFloat(float& value) const {
  std::string_view text = Window();
  const bool isNegative = PopMinus(text);
  const std::string_view whole = text.substr(0, text.find('.'));
  // Without a '.', whole is the entire text and the minimum keeps the start within it, so the
  // fraction is empty. In "1.2.3" the fraction is "2.3", whose '.' fails the digit test.
  const std::string_view fraction = text.substr(std::min(whole.size() + 1, text.size()));
  value = 0;
  for (const char digit : whole) {
    if (!Ascii::IsDigit(digit)) return false;
    value = value * 10 + static_cast<float>(digit - '0');
  }
  if (text.empty() || !std::ranges::all_of(fraction, Ascii::IsDigit)) return false;
  value += FractionOf(fraction);
  // The sign comes last so that it covers the fraction too; "-0.5" has a whole part of zero that
  // could not carry it.
  if (isNegative) value = -value;
  return true;
}

bool ByteArrayParser::TryParseBool(bool& value) const {
  // Trimming a copy leaves this parser's window as it was. The copy shares the bytes, so it costs
  // little.
  ByteArrayParser word = *this;
  word.Trim();
  value = word.Equals("true", true);
  return value || word.Equals("false", true);
}

std::string ByteArrayParser::ToString(int startIndex, int length) const {
  return Base::ToValidUtf8(Range(startIndex, length));
}

std::string ByteArrayParser::ToStringUnescape(int startIndex, int length) const {
  return UnescapeJson(Range(startIndex, length));
}

int ByteArrayParser::DataIndex(int index) const {
  // From a window at position 3 in ten bytes, indexes -3 to 6 are valid. The limits are computed
  // without adding the index, which could overflow.
  CheckRange(index >= -_line.position && index < DataLength() - _line.position);
  return _line.position + index;
}

std::string_view ByteArrayParser::Window() const {
  // Needed before substr, which would throw for a position past the data.
  if (_line.position > _line.endTrimPosition) return {};
  return _data.substr(_line.position, _line.endTrimPosition + 1 - _line.position);
}

std::string_view ByteArrayParser::WindowFrom(int startIndex) const {
  CheckRange(startIndex >= 0);
  // A start past the window is moved to its end and gives an empty view, so searches from there
  // find nothing.
  return Window().substr(std::min(startIndex, GetLineWidth()));
}

std::string_view ByteArrayParser::Range(int startIndex, int length) const {
  // Returns before WindowFrom, which would throw for a negative start.
  if (startIndex < 0 || length < -1) return {};
  return WindowFrom(startIndex).substr(0, length == -1 ? std::string_view::npos : length);
}

void ByteArrayParser::Select(int position, int end) {
  // The end is exclusive: it is the terminator's position, or the data's length when there is
  // none.
  _line = {.position = position, .endLinePosition = end, .endTrimPosition = end - 1};
}

void ByteArrayParser::SelectLine(int position, char terminator) {
  Select(position, static_cast<int>(std::min(_data.find(terminator, position), _data.size())));
}

void ByteArrayParser::Narrow(int start, int end) {
  if (IsNullOrEmpty()) {
    // At the end of five bytes the position is 6 and endTrimPosition 4. The other branch would
    // raise the latter to 5, which SetLinePosition refuses.
    _line.position = _line.endTrimPosition + 1;
  } else {
    // Must come before the position moves, as both arguments count from the old start. From
    // position 10, Narrow(2, 5) selects 12 to 14; in the other order the end would be 16.
    _line.endTrimPosition = _line.position + end - 1;
    _line.position += start;
  }
}

int ByteArrayParser::IndexOfMatch(std::string_view match) const {
  // Measured from the window's start, not from the search's, so startIndex is already included.
  return match.empty() ? -1 : static_cast<int>(match.data() - Window().data());
}

}  // namespace Vell::Text
