#include "content/resources/resource_manager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/base/strings.h"

namespace Vantory {
namespace {

struct State {
  Base::StringMap<std::shared_ptr<IResourceProvider>> Providers;
  std::shared_ptr<IExternalAllocationReporter> Reporter;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

// A load that another catalog's location began must not keep a more urgent one waiting.
void PassPriorityOn(const ResourceLocation& from, ResourceLocation& to) {
  to.SetPriority(std::max(from.Priority(), to.Priority()));
  const std::size_t count = std::min(from.Dependencies().size(), to.Dependencies().size());
  for (std::size_t i = 0; i < count; ++i) {
    PassPriorityOn(*from.Dependencies()[i], *to.Dependencies()[i]);
  }
}

OperationHandle StartOrJoinLoad(const LocationPtr& location, FailureReport report) {
  if (!location) throw std::invalid_argument("There is no location to load.");
  auto provider = ResourceManager::FindProvider(location->ProviderId());
  if (!provider) {
    throw Base::InvalidOperationError("There is no provider \"" + location->ProviderId() + "\".");
  }
  std::string key = provider->SharingKey(*location);
  if (!key.empty()) key.append("\n").append(location->ProviderId());
  if (auto* const shared = dynamic_cast<LoadOperation*>(Operation::FindShared(key))) {
    const OperationHandle handle = shared->NewHandle();
    if (!handle.IsDone()) PassPriorityOn(*location, *shared->Location());
    return handle;
  }
  return Operation::Start(std::make_shared<LoadOperation>(std::move(provider), location),
                          std::move(key), report);
}

}  // namespace

void ResourceManager::AddProvider(std::string_view providerId,
                                  std::shared_ptr<IResourceProvider> provider) {
  TheState().Providers[std::string(providerId)] = std::move(provider);
}

std::shared_ptr<IResourceProvider> ResourceManager::FindProvider(std::string_view providerId) {
  const auto found = TheState().Providers.find(providerId);
  return found == TheState().Providers.end() ? nullptr : found->second;
}

OperationHandle ResourceManager::ProvideResource(const LocationPtr& location,
                                                 FailureReport report) {
  try {
    return StartOrJoinLoad(location, report);
  } catch (...) {
    return FailedOperation<bool>("Load(" + (location ? location->PrimaryKey() : "") + ")",
                                 std::current_exception());
  }
}

std::shared_ptr<IExternalAllocationReporter> ResourceManager::ExternalAllocationReporter() {
  auto& reporter = TheState().Reporter;
  if (!reporter) reporter = std::make_shared<NullExternalAllocationReporter>();
  return reporter;
}

void ResourceManager::SetExternalAllocationReporter(
    std::shared_ptr<IExternalAllocationReporter> reporter) {
  TheState().Reporter = std::move(reporter);
}

}  // namespace Vantory
