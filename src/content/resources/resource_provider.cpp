#include "content/resources/resource_provider.h"

#include "content/resources/metric_hooks.h"
#include "content/resources/resource_manager.h"
#include "platform/base/scope_exit.h"
#include "platform/engine/console.h"

namespace Vantory {
namespace {

constexpr std::string_view LoadEndTags[] = {"AssetLoad", "AssetLoad-Sync"};

}  // namespace

Base::Task<std::vector<OperationHandle>> LoadOperation::LoadDependencies() {
  const LocationList& dependencies = _location->Dependencies();
  co_return co_await RequireInTurn(dependencies.size(), [&](std::size_t i) {
    const OperationHandle load = ResourceManager::ProvideResource(dependencies[i]);
    Engine::ReportingErrors([&] {
      MetricHooks::Start(*_provider, "AwaitingDependency:" + load.DebugName(),
                         MetricHooks::EmptyTags);
    });
    return load;
  });
}

Base::Task<std::any> LoadOperation::Run() {
  const std::string metric = "Load:" + _location->PrimaryKey();
  Engine::ReportingErrors([&] { MetricHooks::Start(*_provider, metric, MetricHooks::EmptyTags); });
  const Base::ScopeExit endMetric(
      [&] { Engine::ReportingErrors([&] { MetricHooks::End(*_provider, metric, LoadEndTags); }); });
  co_return co_await _provider->Provide(*this);
}

}  // namespace Vantory
