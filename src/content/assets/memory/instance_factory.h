#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "content/assets/memory/memory_monitors.h"
#include "content/delivery/instances.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Clones instances, and releases them. Main thread only.
class IInstanceFactory {
 public:
  using NodePtr = std::shared_ptr<Engine::SceneNode>;

  virtual ~IInstanceFactory() = default;

  // A new instance of the template that the original came from, which it keeps loaded. A node that
  // the factory did not make is logged and then copied as it is, without being counted.
  virtual NodePtr CloneInstance(const NodePtr& originalSceneNode,
                                const Engine::InstantiationParameters& parameters) = 0;

  NodePtr CloneInstance(const NodePtr& originalSceneNode, NodePtr parentTransform,
                        bool instantiateInWorldSpace = false) {
    return CloneInstance(
        originalSceneNode,
        Engine::InstantiationParameters{std::move(parentTransform), instantiateInWorldSpace});
  }

  // Destroys it, and gives back whatever it held, even if it has been destroyed already.
  virtual void ReleaseInstance(const NodePtr& instance) = 0;
};

// Makes instances that carry their template's name, and counts their memory by the catalog's clone
// size under that name. To count the bundles as well, install its reporter too:
//
//   const auto factory = std::make_shared<CorvayInstanceFactory>();
//   Vantory::SetInstanceProvider(factory);
//   Vantory::ResourceManager::SetExternalAllocationReporter(factory->ExternalAllocationReporter());
class CorvayInstanceFactory final : public Vantory::IInstanceProvider,
                                    public IInstanceFactory,
                                    public IInstanceMemoryMonitor {
 public:
  static constexpr std::string_view OmbraCloneTag = "(Clone)";
  static constexpr std::string_view PuppetTemplateTag = " [Template]";
  static constexpr std::size_t DefaultTrackerCapacity = 512;

  // The name without either tag.
  static std::string SanitizeSceneNodeName(std::string_view name);

  CorvayInstanceFactory() { _instances.reserve(DefaultTrackerCapacity); }

  using IInstanceFactory::CloneInstance;

  NodePtr ProvideInstance(const Vantory::NodeHandle& templateHandle,
                          const Engine::InstantiationParameters& parameters) override;
  NodePtr CloneInstance(const NodePtr& originalSceneNode,
                        const Engine::InstantiationParameters& parameters) override;
  void ReleaseInstance(const NodePtr& instance) override;

  std::shared_ptr<Vantory::IExternalAllocationReporter> ExternalAllocationReporter()
      const override {
    return _reporter;
  }
  IAllocationMonitor& AllocationMonitor() const override { return _reporter->AllocationMonitor(); }

 private:
  struct Tracked {
    Vantory::NodeHandle Template;
    // What was counted, since the node's name and the catalog can both change before its release.
    std::int64_t Bytes;
  };

  std::unordered_map<NodePtr, Tracked> _instances;
  std::shared_ptr<Runtime::ExternalAllocationReporter> _reporter =
      std::make_shared<Runtime::ExternalAllocationReporter>();
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
