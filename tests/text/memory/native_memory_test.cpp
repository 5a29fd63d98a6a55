/*
 * Checks native memory blocks and the counted font handle that uses one. A NativeMemoryArray hands
 * out a span that is empty after Dispose. A FontReference starts with one reference, and the
 * release that drops the last one empties its memory and takes away its face. Misusing the handle
 * after that is logged to the console, not thrown.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

#include "platform/base/files.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"
#include "text/memory/font_reference.h"
#include "text/memory/native_memory_array.h"
#include "text/memory/span_extension.h"

namespace Vell::StringInternUtils {
namespace {

using enum Engine::FontEngineError;
using testing::ElementsAre;

TEST(NativeMemoryArray, HoldsItsElementsUntilDisposed) {
  NativeMemoryArray<std::int32_t> array(10);
  std::ranges::fill(array.NativeArray(), -1);
  EXPECT_EQ(array.NativeArray().size(), 10);
  // Ten 4-byte elements take 40 of these bytes; the other 32 lie outside the span but count
  // towards the size.
  EXPECT_EQ(array.NativeMemorySize(), 72);
  EXPECT_EQ(SpanExtension::GetPointer(array.NativeArray()) % 8, 0);

  array.Dispose();
  array.Dispose();
  EXPECT_TRUE(array.NativeArray().empty());
  // An array of no elements gives a null pointer.
  EXPECT_EQ(SpanExtension::GetPointer(NativeMemoryByteArray(0).NativeArray()), 0);
}

TEST(NativeMemoryArray, RefusesImpossibleSizes) {
  EXPECT_THROW(NativeMemoryByteArray(-1), std::out_of_range);
  EXPECT_THROW(NativeMemoryByteArray{std::numeric_limits<std::int64_t>::max()},
               std::overflow_error);
  // 2^61 elements of 8 bytes are 2^64 bytes, which would wrap to 0 in 64 bits.
  EXPECT_THROW(NativeMemoryArray<double>(std::int64_t{1} << 61), std::overflow_error);
}

TEST(FontReference, KeepsAFaceUntilTheLastRelease) {
  const Testing::ConsoleCapture console;
  FontReference font(Engine::FontFace::DefaultFile());
  ASSERT_EQ(font.LoadFontFace(24), Success);
  font.AddRef();
  // Two references were held, so this release must leave the face loaded.
  font.Release();
  EXPECT_EQ(font.Face()->GlyphFor(U'中').Advance, 24);

  font.Release();
  EXPECT_FALSE(font.IsValid() || font.Face());
  EXPECT_TRUE(font.NativeMemoryFont()->NativeArray().empty());
  font.Release();
  EXPECT_THAT(console.Messages(), ElementsAre("Tried to release a released FontReference"));
}

TEST(FontReference, ReportsAFileThatIsMissingOrNoFont) {
  const Testing::ConsoleCapture console;
  const Testing::TempDir folder;
  FontReference missing(folder / "font.ttf");
  missing.AddRef();
  EXPECT_EQ(missing.LoadFontFace(24), Invalid_File);
  // The constructor, AddRef and LoadFontFace log one message each: without its file the reference
  // counts as released from the start.
  EXPECT_THAT(console.Messages(),
              ElementsAre("Unable to load font at path " + (folder / "font.ttf").string() +
                              ". File does not exist. This can cause fonts to not render!",
                          "Tried to addRef a released FontReference",
                          "Unable to load a font. The FontReference is invalid!"));

  Base::ReplaceFile(folder / "font.ttf", "not a font");
  EXPECT_EQ(FontReference(folder / "font.ttf").LoadFontFace(24), Unusable_Font);
}

}  // namespace
}  // namespace Vell::StringInternUtils
