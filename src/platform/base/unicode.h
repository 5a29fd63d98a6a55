#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Characters and UTF-8 text. Nothing here fails on ill-formed text: each bad sequence reads as
// U+FFFD. Safe from any thread.
namespace Base {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Takes the first character off the text, which must not be empty.
char32_t PopCodePoint(std::string_view& text);

void AppendUtf8(std::string& out, char32_t character);
void AppendUtf8(std::string& out, std::u16string_view text);
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);
std::string ToValidUtf8(std::string_view text);

// Appends the text so that a terminal or a reader shows its control characters instead of obeying
// them: each C0 control but those in `kept`, DEL and each byte of an ill-formed sequence become
// \xHH, and each C1 control \u00HH. Text from outside goes through this before it is shown.
void AppendEscapingControls(std::string& out, std::string_view text, std::string_view kept = {});
std::string EscapeControls(std::string_view text, std::string_view kept = {});

bool IsWhiteSpace(char32_t character);
bool IsLetter(char32_t character);
bool IsLower(char32_t character);

// A decimal digit of any script.
bool IsDigit(char32_t character);

// One-to-one case mappings that no culture affects.
char32_t ToUpperInvariant(char32_t character);
char32_t ToLowerInvariant(char32_t character);

// A letter, a non-spacing mark, a decimal digit, or a connector such as the underscore.
bool IsWordCharacter(char32_t character);

// The text without its leading and trailing white space.
std::string_view Trim(std::string_view text);

// Whether the text is empty or all white space.
inline bool IsBlank(std::string_view text) { return Trim(text).empty(); }

// Orders by the upper-cased characters' codes: negative, zero or positive.
int CompareIgnoreCase(std::string_view a, std::string_view b);

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a == b || CompareIgnoreCase(a, b) == 0;
}

// For maps whose keys ignore case. Keyed as Base::KeyedHash is, so that text from outside cannot
// make keys collide.
struct IgnoreCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const;
};

struct IgnoreCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};

}  // namespace Base
