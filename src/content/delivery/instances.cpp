/*
 * Makes node instances through a replaceable provider and gives them back when their operation is
 * destroyed. An InstanceOperation loads the template, has the provider build the node, and keeps
 * both node and provider until Destroy. The shared State holds the current provider and a map from
 * node address to handle, which lets ReleaseInstance find the operation behind a bare node.
 */
#include "content/delivery/instances.h"

#include <unordered_map>
#include <utility>

#include "content/resources/resource_manager.h"
#include "platform/base/errors.h"
#include "platform/base/immortal.h"

namespace Vantory {
namespace {

using NodePtr = std::shared_ptr<Engine::SceneNode>;

class PlainInstanceProvider final : public IInstanceProvider {
 public:
  NodePtr ProvideInstance(const NodeHandle& templateHandle,
                          const Engine::InstantiationParameters& parameters) override {
    return templateHandle.Result()->Instantiate(parameters);
  }

  void ReleaseInstance(const NodePtr& instance) override { instance->Destroy(); }
};

struct State {
  std::shared_ptr<IInstanceProvider> Provider;
  std::unordered_map<const Engine::SceneNode*, OperationHandle> Tracked;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

class InstanceOperation final : public TypedOperation<NodePtr> {
 public:
  InstanceOperation(LocationPtr location, Engine::InstantiationParameters parameters)
      : _location(std::move(location)), _parameters(std::move(parameters)) {}

  std::string DebugName() const override {
    return "Instantiate(" + (_location ? _location->PrimaryKey() : "") + ")";
  }

 private:
  Base::Task<NodePtr> Execute() override {
    const NodeHandle loaded(ResourceManager::ProvideResource(_location));
    const NodePtr original = co_await Require(loaded);
    if (!original) throw Base::InvalidOperationError("The asset is not a node template.");
    // Returning here leaves _instance null, so Destroy has nothing to give back.
    if (IsAbandoned()) co_return nullptr;

    // A second reference to the same load, apart from the one in loaded, because the provider may
    // release the one it is given.
    const NodeHandle instanceReference = loaded.Acquire();
    co_await WaitFor(instanceReference);
    _provider = InstanceProvider();
    // The exchange empties _parameters, so that what they hold is not kept for as long as the
    // instance lives.
    _instance = _provider->ProvideInstance(instanceReference, std::exchange(_parameters, {}));
    if (!_instance) throw Base::NullReferenceError("The instance provider made no instance.");
    co_return _instance;
  }

  void Destroy(const std::any&) override {
    if (!_instance) return;
    // The key is the node's address, so the entry must not outlive the node.
    TheState().Tracked.erase(_instance.get());
    _provider->ReleaseInstance(std::exchange(_instance, nullptr));
  }

  bool IsInstantiation() const override { return true; }

  LocationPtr _location;
  Engine::InstantiationParameters _parameters;
  // Kept because SetInstanceProvider may install another one before Destroy runs.
  std::shared_ptr<IInstanceProvider> _provider;
  NodePtr _instance;
};

}  // namespace

std::shared_ptr<IInstanceProvider> InstanceProvider() {
  if (!TheState().Provider) TheState().Provider = std::make_shared<PlainInstanceProvider>();
  return TheState().Provider;
}

void SetInstanceProvider(std::shared_ptr<IInstanceProvider> provider) {
  TheState().Provider = std::move(provider);
}

NodeHandle InstantiateAsync(const LocationPtr& location, Engine::InstantiationParameters parameters,
                            bool trackHandle) {
  const NodeHandle handle = StartOperation<InstanceOperation>(location, std::move(parameters));
  if (trackHandle) TrackInstance(handle);
  return handle;
}

void TrackInstance(const NodeHandle& handle) {
  // Tracking a second handle for the same node replaces the first.
  handle.OnCompleted([](const NodeHandle& done) {
    if (const NodePtr instance = done.Result()) TheState().Tracked[instance.get()] = done;
  });
}

bool ReleaseInstance(const Engine::SceneNode& instance) {
  // The entry is taken out before Release, which can run Destroy and its own erase for this
  // address. A second call for the same node finds nothing and returns false.
  const auto tracked = TheState().Tracked.extract(&instance);
  if (!tracked || !tracked.mapped().IsValid()) return false;
  tracked.mapped().Release();
  return true;
}

}  // namespace Vantory
