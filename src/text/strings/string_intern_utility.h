#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/encoding.h"
#include "platform/base/shared_string.h"
#include "text/strings/text_view.h"

namespace Vell::StringInternUtils {

// Text that is needed for a moment: a view of the shared temporary string, valid until that is next
// written, or an ordinary string when it was too long for that.
class TempString {
 public:
  TempString() = default;
  TempString(std::u16string_view borrowed) : _view(borrowed) {}
  TempString(const Base::SharedString& owned) : _view(owned), _owner(owned) {}

  std::u16string_view View() const { return _view; }
  operator std::u16string_view() const { return _view; }
  std::string ToUtf8() const;

  // Whether the text is only borrowed, and has to be copied to be kept.
  bool IsTemporary() const { return _view.data() != _owner.View().data(); }

 private:
  friend class StringInternUtility;

  std::u16string_view _view;
  Base::SharedString _owner;
};

// For each text, the string to return in place of a new one.
using StringHints =
    std::unordered_map<std::u16string, Base::SharedString, Base::Utf16Hash, std::equal_to<>>;

// Turns bytes and builder text into strings by way of one shared buffer, so that only keeping a new
// text allocates. One thread at a time may use it, in practice the main thread.
class StringInternUtility {
 public:
  static constexpr int sInternalStringSize = 4096;

  // The first `length` units of a reusable buffer, with up to four zeros written after them. Raises
  // a NullReferenceError for no buffer, and std::out_of_range for a length that it cannot have.
  static std::u16string_view SetInternalStringLength(std::span<char16_t> internalString,
                                                     int length);

  // The same for the shared temporary string.
  static std::u16string_view SetInternalStringLength(int length);

  // A string that can be kept: a copy of a temporary string, and any other as it is.
  static Base::SharedString CreateStringFromTempString(const TempString& maybeTempString);

  // Writes `src` over the beginning of `dst`. Raises std::out_of_range when that is too short.
  static void CopyFromStringToString(Text::TextView src, std::span<char16_t> dst);

  // Decodes `byteLength` bytes from `index`, or all the rest for 0. The result is temporary below
  // 4096 units. Raises std::out_of_range for a range outside the bytes.
  static TempString GetTemporaryStringFromEncoding(const Base::Encoding& encoding,
                                                   std::string_view bytes, int index = 0,
                                                   int byteLength = 0);

  // The decoded text as the intern pool's instance, or else as a new string.
  static Base::SharedString CreateStringFromEncoding(std::string_view bytes,
                                                     const Base::Encoding& encoding,
                                                     bool intern = true);

  // The three below take a range of a StringBuilder, or of any other string. It is clipped to the
  // text, but a negative start raises std::out_of_range.

  // Temporary up to 4096 units.
  static TempString StringBuilderToTempString(Text::TextView sb, int startIndex = 0,
                                              int length = Text::ToEnd);

  // The intern pool's instance up to 4096 units, and a new string beyond that.
  static Base::SharedString StringBuilderToStringIntern(Text::TextView sb, int startIndex = 0,
                                                        int length = Text::ToEnd);

  // The hint for the text, or a new string when there is none.
  static Base::SharedString StringBuilderToStringWithHints(Text::TextView sb,
                                                           const StringHints& hints,
                                                           int startIndex = 0,
                                                           int length = Text::ToEnd);

 private:
  static Base::SharedString InternInternalString(const TempString& internalStr);
};

}  // namespace Vell::StringInternUtils
