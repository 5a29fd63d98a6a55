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
  std::vector<OperationHandle> loads;
  for (const LocationPtr& dependency : _location->Dependencies()) {
    loads.push_back(ResourceManager::ProvideResource(dependency));
    Engine::ReportingErrors([&] {
      MetricHooks::Start(*_provider, "AwaitingDependency:" + loads.back().DebugName(),
                         MetricHooks::EmptyTags);
    });
  }
  co_await RequireAll(loads);
  co_return loads;
}

Base::Task<std::any> LoadOperation::Run() {
  const std::string metric = "Load:" + _location->PrimaryKey();
  Engine::ReportingErrors([&] { MetricHooks::Start(*_provider, metric, MetricHooks::EmptyTags); });
  const Base::ScopeExit endMetric(
      [&] { Engine::ReportingErrors([&] { MetricHooks::End(*_provider, metric, LoadEndTags); }); });
  co_return co_await _provider->Provide(*this);
}

}  // namespace Vantory
