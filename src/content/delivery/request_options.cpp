/*
 * Turns the request data of a bundle's location into its cache identity and its remaining download
 * size.
 */
#include "content/delivery/request_options.h"

#include "content/delivery/content_paths.h"
#include "platform/base/errors.h"
#include "platform/base/strings.h"

namespace Vantory {

BundleVersion BundleRequestOptions::VersionAt(const ResourceLocation& location) const {
  const std::string name = FileStemOf(location.ResolvedId());
  const auto hash = Hash128::Parse(Hash);
  if (!hash)
    throw Base::FormatError("The bundle \"" + Base::Excerpt(name) + "\" has no valid hash.");
  return {name, *hash, BundleSize};
}

std::int64_t BundleRequestOptions::ComputeSize(const ResourceLocation& location) const {
  // Tested before VersionAt, so a packaged bundle gives 0 even when its hash does not parse.
  if (IsLocalPath(location.ResolvedId())) return 0;
  return BundleCache::Default().Contains(VersionAt(location)) ? 0 : BundleSize;
}

}  // namespace Vantory
