#pragma once

#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

// Seeded input that keeps running into the edges. Its texts fill their allocations exactly, so that
// the address sanitiser sees a step beyond either end.
class RandomInput {
 public:
  int Below(int limit) { return static_cast<int>(_engine() % limit); }

  template <class T>
  T OneOf(std::initializer_list<T> values) {
    return values.begin()[Below(static_cast<int>(values.size()))];
  }

  int Index() {
    using Limits = std::numeric_limits<int>;
    if (Below(8) > 0) return Below(24) - 4;
    return OneOf({Limits::min(), Limits::min() + 1, Limits::max() - 1, Limits::max()});
  }

  // Up to `maxPieces` of the pieces, with a random character here and there.
  template <class Char>
  std::vector<Char> Text(std::initializer_list<const Char*> pieces, int maxPieces) {
    std::basic_string<Char> text;
    for (int count = Below(maxPieces + 1); count > 0; --count) {
      if (Below(8) == 0) {
        text += static_cast<Char>(_engine());
      } else {
        text += OneOf(pieces);
      }
    }
    return {text.begin(), text.end()};
  }

  std::vector<char> BrokenUtf8(int maxPieces) {
    return Text({"a", "plain words", "é", "中", "😀", "\x80", "\xC0\x80", "\xE2\x82", "\xED\xA0\x80",
                 "\xF0\x9F", "\xF4\x90\x80\x80"},
                maxPieces);
  }

  std::vector<char16_t> BrokenUtf16(int maxPieces) {
    return Text({u"a", u"plain words", u"é", u"中", u"😀", u"\xD83D", u"\xDE00"}, maxPieces);
  }

 private:
  std::mt19937 _engine{20240501};
};

template <class Char>
std::basic_string_view<Char> ViewOf(const std::vector<Char>& text) {
  return {text.data(), text.size()};
}

}  // namespace Testing
