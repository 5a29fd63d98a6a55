#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "platform/base/errors.h"

// What one piece of content may make the application hold. Each budget is far above what a real
// game needs, and low enough that a small file from a hostile server cannot take the device's
// memory: a deflated text or image can be a thousand times larger once inflated. A texture's own
// limit is the decoder's, in Engine::Texture.
namespace Vantory::Budgets {

// All that the assets of one loaded bundle decode to, each asset counted once: a texture's file and
// its pixels twice, once for the texture and once for the renderer's copy of it; a template's or
// scene's parsed size; and the bytes of the others.
inline constexpr std::int64_t Bundle = std::int64_t{256} << 20;

// All that the assets of every loaded bundle decode to together, counted as for one bundle: the
// most that one load, or the whole application, holds at once of what content decodes to. An asset
// gives its share back once it is released, and a bundle all that is left of its own when it is
// unloaded.
inline constexpr std::int64_t LoadedBundles = std::int64_t{256} << 20;

// One node template or scene once parsed: its text, and for each JSON value about what a parsed
// value and the scene node that it may become cost.
inline constexpr std::int64_t Template = std::int64_t{32} << 20;
inline constexpr std::int64_t TemplateValueCost = 256;
inline constexpr int TemplateDepth = 128;

// One catalog once parsed, in JSON values as Base::JsonBudget counts them: its records, their
// members, and every string in their lists.
inline constexpr std::size_t CatalogValues = std::size_t{1} << 20;

// What one catalog holds in memory once read: its records, counted as they are read, and the
// locator's index of its keys, its graph of dependencies and the locations of its bundles, counted
// before they are made. With the parse of a text within its budget, and a catalog that is being
// replaced, a boot then stays far below what a phone gives an application.
inline constexpr std::size_t CatalogMemory = std::size_t{160} << 20;

// One catalog's text, checked before it is read from the cache or parsed, and the bytes of all of
// its strings, member names included: a parser holds each string whole, and a long one more than
// twice while it grows.
inline constexpr std::int64_t CatalogText = std::int64_t{64} << 20;
inline constexpr std::size_t CatalogStrings = std::size_t{32} << 20;

// A catalog that the application stored holds what it was given, written without the members that
// were as a record starts, so in as many values and bytes or fewer; besides that, its checksum and
// hashes, and the addresses of the packaged bundles that it reuses, which the application's own
// catalog bounds. What was taken from the server is thus taken from the cache.
inline constexpr std::size_t StoredCatalogValues = CatalogValues + 16;
inline constexpr std::int64_t StoredCatalogText = CatalogText + (std::int64_t{4} << 20);
inline constexpr std::size_t StoredCatalogStrings = CatalogStrings + (std::size_t{4} << 20);

// The room on the disk that a download leaves to the rest of the application: its catalogs, its
// log and its preferences. A bundle whose file is stated to be larger than the data folder's free
// space less this is refused before a byte of it is requested. A file's size says little of what
// its assets decode to, so nothing else bounds it.
inline constexpr std::int64_t DiskMargin = std::int64_t{64} << 20;

// Text for a number of bytes, such as "256 MiB".
inline std::string InMiB(std::int64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The error of a catalog, named as "the catalog ...", that would take more than its memory.
inline std::string CatalogMemoryMessage(std::string_view named) {
  return "The budget of a catalog is " + InMiB(static_cast<std::int64_t>(CatalogMemory)) +
         " of memory once read, and " + std::string(named) + " would take more.";
}

// Runs the work, and turns a lack of memory into a BudgetError that names the content, so that a
// load that meets it fails as one over its budget does.
template <class Work>
decltype(auto) NamedIfMemoryRunsOut(std::string_view content, Work&& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    throw Base::BudgetError("There is not enough memory for " + std::string(content) + ".");
  }
}

}  // namespace Vantory::Budgets
