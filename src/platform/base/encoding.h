#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Base {

// Decodes bytes into UTF-16. Each ill-formed sequence becomes U+FFFD. Safe from any thread.
class Encoding {
 public:
  static const Encoding& Utf8();
  static const Encoding& Latin1();

  // Little-endian.
  static const Encoding& Utf16();

  // Writes as many units as fit, and returns how many the whole text has. Does not allocate.
  virtual std::size_t GetChars(std::string_view bytes, std::span<char16_t> units) const = 0;

  std::size_t GetCharCount(std::string_view bytes) const { return GetChars(bytes, {}); }
  std::u16string GetString(std::string_view bytes) const;

 protected:
  ~Encoding() = default;
};

}  // namespace Base
