#pragma once

#include <string_view>
#include <utility>

#include "platform/engine/profiler.h"

namespace Vell::Profiling {
namespace Detail {

class CachedSamples {
 public:
  // The one sampler of that name, which lives as long as the process.
  static Engine::ProfilerSampler& CreateOrGetSample(std::string_view name);
};

// The switch is a template argument so that code built with it and without can share a process.
template <bool IsEnabled>
class BasicScopedProfiler : public CachedSamples {
 public:
  class [[nodiscard]] ScopedProfileSample {
   public:
    // With no sampler it does nothing.
    explicit ScopedProfileSample(Engine::ProfilerSampler* sampler) : _customSampler(sampler) {
      if (IsEnabled && _customSampler) _begun = _customSampler->Begin();
    }
    ScopedProfileSample(const ScopedProfileSample&) = delete;
    ScopedProfileSample& operator=(const ScopedProfileSample&) = delete;
    ~ScopedProfileSample() { Dispose(); }

    // Ends the scope early. Does nothing the second time.
    void Dispose() {
      if (IsEnabled && _customSampler) std::exchange(_customSampler, nullptr)->End(_begun);
    }

   private:
    Engine::ProfilerSampler* _customSampler;
    Engine::ProfilerSampler::Clock::time_point _begun;
  };

  static ScopedProfileSample Sample(std::string_view name) {
    return ScopedProfileSample(IsEnabled ? &CreateOrGetSample(name) : nullptr);
  }
};

}  // namespace Detail

// Times a block under a name, in code that is built with ENABLE_PROFILER. Elsewhere it does
// nothing. After a name's first use it allocates nothing. Safe from any thread.
//
//   const auto scope = ScopedProfiler::Sample("Pathfinding");
#if defined(ENABLE_PROFILER)
using ScopedProfiler = Detail::BasicScopedProfiler<true>;
#else
using ScopedProfiler = Detail::BasicScopedProfiler<false>;
#endif

}  // namespace Vell::Profiling
