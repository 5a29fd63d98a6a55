#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "text/memory/json_strings.h"
#include "text/strings/text_view.h"

namespace Vell::Text {

// Bytes that outlive the expression they are named in. A string literal is left out, because its
// terminator would be read as data: pass a std::string_view.
template <class T>
concept BorrowedBytes =
    std::ranges::contiguous_range<T> && std::ranges::borrowed_range<T> &&
        sizeof(std::ranges::range_value_t<T>) == 1 &&
    !std::is_same_v<std::remove_extent_t<std::remove_reference_t<T>>, const char>;

// Reads text in place, through a window that moves over bytes which it does not own. The window is
// empty at first. Indexes count from the window's start, and a negative start index raises
// std::out_of_range unless its call says otherwise.
//
// In comparisons each byte is the character of the same code, so keywords should be ASCII. Only the
// calls that return strings decode UTF-8, and only they allocate. One thread at a time.
class ByteArrayParser {
 public:
  // A saved window.
  struct AssetParserLineInfo {
    int position = 0;          // Its first byte.
    int endLinePosition = -1;  // The byte that ended its line.
    int endTrimPosition = -1;  // Its last byte.
  };

  // These raise std::overflow_error for 2 GB or more.
  template <BorrowedBytes Bytes>
  explicit ByteArrayParser(Bytes&& bytes)
      : ByteArrayParser(std::ranges::data(bytes), std::ranges::size(bytes)) {}
  ByteArrayParser(const void* address, std::size_t length);
  ByteArrayParser(void* address, std::size_t length);

  // Moves the window to the next line. False once the data is used up.
  bool MoveToNextLine(char16_t nextLineCharacter = u'\n');

  // A width of -1 reaches to the end of the data, and when the window is moved 0 reaches to the
  // next line feed. Any other negative width or position raises std::out_of_range.
  void SetWidth(int lenght = -1);
  void SetPosition(int position, int width = 0);
  void MovePosition(int addToPosition, int width = 0);
  void SelectAll() { SetPosition(0, -1); }

  AssetParserLineInfo GetLinePosition() const { return _line; }

  // Raises std::out_of_range for a window that does not lie in the data.
  void SetLinePosition(const AssetParserLineInfo& v);

  // These narrow the window, and leave the start of the next line where it is. A negative start
  // counts as 0.
  void Trim();
  void Substring(int startIndex, int length = -1);

  // The two indexes are put in order first. If the larger is negative, it counts from the end.
  void Slice(int startIndex, int endIndex);

  // The index may leave the window; leaving the data raises std::out_of_range. Writing to data that
  // was given as constant raises an InvalidOperationError.
  std::uint8_t operator[](int index) const { return _data[DataIndex(index)]; }
  void SetAt(int index, std::uint8_t value);

  bool IsNullOrEmpty() const { return Window().empty(); }
  int GetLineWidth() const { return static_cast<int>(Window().size()); }

  // Case is ignored by the rules of the current culture.
  bool Equals(TextView value, bool ignoreCase = false) const;
  bool StartsWith(TextView value, int startIndex = 0) const;
  bool StartsWith(TextView value, bool ignoreCase, int startIndex = 0) const;
  bool EndsWith(TextView value, bool ignoreCase = false) const;

  // The first of the values that equals the window.
  template <std::ranges::input_range Strings = std::initializer_list<std::string_view>>
  std::optional<std::ranges::range_value_t<Strings>> GetMatch(const Strings& values,
                                                              bool ignoreCase = false) const {
    for (const auto& value : values) {
      if (Equals(value, ignoreCase)) return value;
    }
    return std::nullopt;
  }

  // These search from `startIndex` to the window's end for the characters' low bytes, and give -1
  // for no match. Neither an empty text nor a lone zero is ever found.
  int IndexOf(char16_t toFind, int startIndex = 0) const;
  int IndexOf(TextView toFind, int startIndex = 0) const;
  int LastIndexOf(char16_t toFind, int startIndex = 0) const;
  int LastIndexOf(TextView toFind, int startIndex = 0) const;
  bool Contains(TextView toFind) const { return IndexOf(toFind) != -1; }

  // The whole window must be an optional '-' and digits, for a float with at most one '.' among
  // them. An integer wraps. After a failure the value means nothing.
  bool TryParseInt(int& value) const;
  bool TryParseFloat(float& value) const;

  // "true" or "false" in either case, with any white space around it.
  bool TryParseBool(bool& value) const;

  // A range of the window as well-formed UTF-8, -1 being the rest. Empty for a start outside it.
  std::string ToString(int startIndex = 0, int length = -1) const;

  // The same with JSON's escapes resolved. One that the range cuts off is dropped.
  std::string ToStringUnescape(int startIndex = 0, int length = -1) const;

  // Selects the whole data and reads it into the map, as one JSON object whose values are all
  // strings. Returns whether the object was closed; the entries before a fault are kept.
  template <class Map>
  bool FillFromJsonStringArray(Map& dic) {
    SelectAll();
    return ReadJsonStrings(
        _data, [&](std::string key, std::string value) { dic[std::move(key)] = std::move(value); });
  }

 private:
  int DataLength() const { return static_cast<int>(_data.size()); }
  int DataIndex(int index) const;
  std::string_view Window() const;
  std::string_view WindowFrom(int startIndex) const;
  std::string_view Range(int startIndex, int length) const;
  void Select(int position, int end);
  void SelectLine(int position, char terminator);
  void Narrow(int start, int end);
  int IndexOfMatch(std::string_view match) const;

  std::string_view _data;
  char* _writableData = nullptr;
  AssetParserLineInfo _line;
};

}  // namespace Vell::Text
