#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/keyed_hash.h"

namespace Base {

// An immutable UTF-16 string whose copies share one instance, so that copying allocates nothing.
class SharedString {
 public:
  // The empty string, of which there is only one instance.
  SharedString() = default;
  explicit SharedString(std::u16string text);
  explicit SharedString(std::u16string_view text) : SharedString(std::u16string(text)) {}
  explicit SharedString(const char16_t* text) : SharedString(std::u16string(text)) {}
  explicit SharedString(std::string_view utf8);

  std::u16string_view View() const { return _text ? *_text : std::u16string_view(); }
  operator std::u16string_view() const { return View(); }
  std::string ToUtf8() const;

  bool IsSameInstance(const SharedString& other) const { return _text == other._text; }

  // These compare the texts.
  bool operator==(const SharedString& other) const { return View() == other.View(); }
  bool operator==(std::u16string_view text) const { return View() == text; }

 private:
  std::shared_ptr<const std::u16string> _text;
};

// Hashes UTF-16 keys with Base::KeyedHash, which text from outside cannot make collide, and lets a
// container with UTF-16 string keys be searched with a view.
struct Utf16Hash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const {
    return KeyedHash({reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)});
  }
};

// One shared instance for each distinct text, kept as long as the process. Safe from any thread.
class InternPool {
 public:
  // The pool's instance for the text, or nothing. Does not allocate.
  static std::optional<SharedString> Find(std::u16string_view text);

  // The pool's instance for the text, which is `text` itself when there was none.
  static SharedString Intern(const SharedString& text);
};

}  // namespace Base
