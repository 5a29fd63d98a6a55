/*
 * Builds each caption in a pooled string builder and returns it as UTF-8 text.
 */
#include "captions/captions.h"

#include "text/builder/string_builder_pool.h"

namespace Sample {

using Vell::Text::StringBuilderPool;

std::string ReleaseCaption(int release) {
  return StringBuilderPool::Acquire().Append("Release ").Append(release).ToUtf8();
}

std::string DownloadCaption(float progress) {
  // The cast drops the fraction, so 0.999 gives 99.
  const int percent = static_cast<int>(100 * progress);
  return StringBuilderPool::Acquire()
      .Append("Background download: ")
      .Append(percent)
      .Append('%')
      .ToUtf8();
}

}  // namespace Sample
