#pragma once

#include <memory>

#include "content/resources/operation_handle.h"
#include "content/resources/resource_location.h"
#include "platform/engine/scene_node.h"

// Instances of node templates. Main thread only.
namespace Vantory {

using NodeHandle = AssetHandle<Engine::SceneNode>;

// Makes and destroys every instance.
class IInstanceProvider {
 public:
  virtual ~IInstanceProvider() = default;

  // The handle is the instance's own reference to its loaded template. The provider may keep it and
  // release it in ReleaseInstance; the instantiation releases it afterwards in any case.
  virtual std::shared_ptr<Engine::SceneNode> ProvideInstance(
      const NodeHandle& templateHandle, const Engine::InstantiationParameters& parameters) = 0;

  // The instance may have been destroyed already, for instance with its scene.
  virtual void ReleaseInstance(const std::shared_ptr<Engine::SceneNode>& instance) = 0;
};

// Never null: setting null restores the plain one. An instance goes back to the provider that made
// it.
std::shared_ptr<IInstanceProvider> InstanceProvider();
void SetInstanceProvider(std::shared_ptr<IInstanceProvider> provider);

// Loads the template and makes an instance, which is destroyed when the operation's last handle is
// released. With `trackHandle` the instance can also be released by its node.
NodeHandle InstantiateAsync(const LocationPtr& location,
                            Engine::InstantiationParameters parameters = {},
                            bool trackHandle = true);

// Makes this the handle that releasing its instance by the node gives back, once there is one.
void TrackInstance(const NodeHandle& handle);

// Releases the handle of a tracked instance. Returns whether there was one to release.
bool ReleaseInstance(const Engine::SceneNode& instance);

// Releases the handle. The instance stays while other references to its operation do.
inline void ReleaseInstance(const OperationHandle& handle) { handle.Release(); }

}  // namespace Vantory
