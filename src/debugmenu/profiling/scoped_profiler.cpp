/*
 * Keeps one sampler per name in a table shared by the whole process.
 */
#include "debugmenu/profiling/scoped_profiler.h"

#include <mutex>
#include <string>

#include "platform/base/immortal.h"
#include "platform/base/strings.h"

namespace Vell::Profiling::Detail {

Engine::ProfilerSampler& CachedSamples::CreateOrGetSample(std::string_view name) {
  static std::mutex mutex;
  static Base::Immortal<Base::StringMap<Engine::ProfilerSampler>> samplers;
  // Covers both lookup and insertion, so two threads that bring the same new name get the same
  // sampler.
  const std::lock_guard lock(mutex);
  if (const auto known = samplers->find(name); known != samplers->end()) return known->second;
  return samplers->try_emplace(std::string(name), std::string(name)).first->second;
}

}  // namespace Vell::Profiling::Detail
