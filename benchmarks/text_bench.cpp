// The string builder, UTF-8 transcoding and value strings, against fmt, ICU and std::string.

#include <fmt/compile.h>
#include <fmt/format.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "comparison.h"
#include "platform/base/unicode.h"
#include "text/builder/string_builder.h"
#include "text/strings/small_string.h"
#include "text/strings/unicode.h"

namespace {

using Vell::Text::SmallString32;
using Vell::Text::Unicode;

// Calls `write` with numbers that change from one label to the next.
template <class Write>
void WriteLabels(benchmark::State& state, Write write) {
  int frame = 0;
  for (auto _ : state) {
    // 37 shares no factor with 100,000, so every number below 100,000 comes up once before any
    // repeats, and the labels vary in length.
    frame = (frame + 37) % 100'000;
    write(frame, static_cast<float>(frame) * 0.013f);
    benchmark::ClobberMemory();
  }
}

void CompareLabels() {
  Vell::Text::StringBuilder builder;
  fmt::memory_buffer buffer;
  // Lets the addresses escape, so that ClobberMemory in the loop forces the compiler to really
  // write each label.
  benchmark::DoNotOptimize(builder);
  benchmark::DoNotOptimize(buffer);
  const auto ours = [&](int score, float seconds) {
    // Clears before appending, as the peer does, so both reuse the memory they have. For frame 37
    // the numbers are 37 and about 0.481.
    builder.Clear().Append("Score: ").Append(score).Append(' ').Append(seconds, 2, 2);
  };
  const auto peer = [&](int score, float seconds) {
    buffer.clear();
    fmt::format_to(fmt::appender(buffer), FMT_COMPILE("Score: {} {:.2f}"), score, seconds);
  };
  Bench::Compare(
      "builder-label", [&](benchmark::State& state) { WriteLabels(state, ours); },
      [&](benchmark::State& state) { WriteLabels(state, peer); });
}

// 4 KB of phrases in a random order.
std::string MixedText() {
  // Mixes characters of one, two, three and four bytes in UTF-8, so that no single fast path
  // decides the result.
  constexpr std::string_view Phrases[] = {
      "The tide is turning. ", "Level 12 ",  "café ", "Größe: ", "gold ",
      "正在加载游戏",          "下载更新，", "金币",  "😀",       "🌊🐚 "};
  // The fixed seed gives the same text in every run.
  std::mt19937 random(1);
  std::string text;
  while (text.size() < 4096) text += Phrases[random() % std::size(Phrases)];
  return text;
}

// Copies `work` into the loop, but what `work` captured by reference must outlive the comparison.
template <class Work>
Bench::Loop Repeat(Work work) {
  return [work](benchmark::State& state) {
    for (auto _ : state) {
      benchmark::DoNotOptimize(work());
      benchmark::ClobberMemory();
    }
  };
}

void CompareTranscoding() {
  const std::string utf8 = MixedText();
  const std::u16string utf16 = Base::ToUtf16(utf8);
  // One more than needed, so that ICU has room for the terminator it writes when it can.
  std::string bytes(utf8.size() + 1, '\0');
  std::u16string units(utf16.size() + 1, u'\0');
  std::size_t length = 0;
  std::int32_t peerLength = 0;
  // ICU's functions do nothing if they are entered with a failed status, so this must start out as
  // a success.
  UErrorCode status = U_ZERO_ERROR;

  Bench::Compare("utf8-decode", Repeat([&] { return Unicode::Utf8ToUtf16(utf8, units, length); }),
                 Repeat([&] {
                   return u_strFromUTF8WithSub(units.data(), units.size(), &peerLength, utf8.data(),
                                               utf8.size(), 0xFFFD, nullptr, &status);
                 }));
  Bench::Compare("utf8-encode", Repeat([&] { return Unicode::Utf16ToUtf8(utf16, bytes, length); }),
                 Repeat([&] {
                   return u_strToUTF8WithSub(bytes.data(), bytes.size(), &peerLength, utf16.data(),
                                             utf16.size(), 0xFFFD, nullptr, &status);
                 }));
}

// Finds each name in turn, as `makeKey` makes its key.
template <class Map, class MakeKey>
Bench::Loop Lookups(const std::vector<std::string>& names, MakeKey makeKey) {
  Map map;
  for (const std::string& name : names) map.emplace(makeKey(name), 1);
  // Views into the caller's names, which must therefore outlive the returned loop. The map itself
  // is copied into it.
  std::vector<std::string_view> wanted(names.begin(), names.end());
  // The same seed for both maps, so they are searched in the same order, and not in the order of
  // insertion.
  std::ranges::shuffle(wanted, std::mt19937(1));
  return [=](benchmark::State& state) {
    std::size_t next = 0;
    for (auto _ : state) {
      // Every wanted name was inserted above, so find never gives end(). Making the key is part of
      // the measured time.
      benchmark::DoNotOptimize(map.find(makeKey(wanted[next]))->second);
      if (++next == wanted.size()) next = 0;
    }
  };
}

// Lets a map of strings be searched with a view, without making a string for each lookup.
struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    // The standard guarantees that a string and a view of the same text hash alike. The map also
    // needs std::equal_to<> before it accepts a view.
    return std::hash<std::string_view>()(text);
  }
};

void CompareMaps() {
  std::vector<std::string> names;
  // Keys of 24 characters, of which the first 18 are the same in all.
  for (int i = 0; i < 10'000; ++i) names.push_back(fmt::format("characters/outfit_{:06}", i));
  Bench::Compare(
      "smallstring-map",
      Lookups<std::unordered_map<SmallString32, int>>(
          names, [](std::string_view name) { return SmallString32(name, 0, name.size()); }),
      Lookups<std::unordered_map<std::string, int, TransparentHash, std::equal_to<>>>(
          names, [](std::string_view name) { return name; }));
}

}  // namespace

int main() {
  CompareLabels();
  CompareTranscoding();
  CompareMaps();
}
