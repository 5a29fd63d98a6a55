/*
 * Draws more large glyphs than the cache has room for and watches which pictures survive. The test
 * holds them by weak pointers, so that it keeps none of them alive itself, and it then draws at a
 * second size to show that both sizes share one cache.
 */
#include "platform/engine/font.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

namespace Engine {
namespace {

// At the largest size that a label draws, a Chinese character's picture takes about a MiB.
constexpr int LargeSize = 512;
constexpr char32_t FirstCharacter = 0x4E00;

std::int64_t SizeOfThoseAlive(const std::vector<std::weak_ptr<const Texture>>& pictures) {
  std::int64_t size = 0;
  for (const auto& picture : pictures) {
    if (const auto alive = picture.lock()) size += std::ssize(alive->Pixels());
  }
  return size;
}

TEST(FontFace, KeepsTheGlyphsDrawnLastWithinItsCacheAcrossSizes) {
  FontFace& face = FontFace::Default(LargeSize);
  const std::shared_ptr<const Texture> kept = face.GlyphFor(U'水').Picture;
  std::vector<std::weak_ptr<const Texture>> pictures;
  for (char32_t character = FirstCharacter; character < FirstCharacter + 100; ++character) {
    pictures.push_back(face.GlyphFor(character).Picture);
    // Asking again in each round keeps this glyph among the latest drawn. Had it been evicted, it
    // would come back as a new picture at another address.
    ASSERT_EQ(face.GlyphFor(U'水').Picture, kept);
  }
  // Guards the test itself: a hundred such pictures must exceed twice the cache, or nothing would
  // have to go.
  EXPECT_GT(std::ssize(kept->Pixels()) * 100, 2 * FontFace::GlyphCacheSize);
  EXPECT_LE(SizeOfThoseAlive(pictures), FontFace::GlyphCacheSize);
  EXPECT_TRUE(pictures.front().expired());
  EXPECT_FALSE(pictures.back().expired());
  EXPECT_EQ(face.GlyphFor(FirstCharacter).Advance, face.AdvanceOf(FirstCharacter));

  // Another size makes room among these, the least recently drawn first.
  std::vector<std::weak_ptr<const Texture>> others;
  for (char32_t character = FirstCharacter; character < FirstCharacter + 100; ++character) {
    others.push_back(FontFace::Default(LargeSize - 1).GlyphFor(character).Picture);
  }
  EXPECT_TRUE(pictures.back().expired());
  EXPECT_LE(SizeOfThoseAlive(pictures) + SizeOfThoseAlive(others), FontFace::GlyphCacheSize);
}

}  // namespace
}  // namespace Engine
