/*
 * Keeps the texts in a constant table, one row for each string id, and finds a row by linear
 * search.
 */
#include "data/data.h"

#include <algorithm>

namespace Sample {
namespace {

struct Translation {
  std::string_view Id;
  std::string_view English;
  std::string_view Chinese;
};

constexpr Translation Translations[] = {
    {"title", "Tide Harbour", "潮汐港"},
    {"hint", "Press Q, or swipe along the top, for the debug menu",
     "按 Q 或在顶部滑动以打开调试菜单"},
    {"rate", "Rate this game", "给游戏评分"},
};

}  // namespace

std::string_view TextOf(std::string_view stringId, Language language) {
  const auto found = std::ranges::find(Translations, stringId, &Translation::Id);
  // An unknown id comes back as the caller's own view, so it lasts no longer than the caller's
  // string.
  if (found == std::end(Translations)) return stringId;
  return language == Language::Chinese ? found->Chinese : found->English;
}

}  // namespace Sample
