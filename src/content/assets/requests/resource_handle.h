#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "content/resources/operation_handle.h"
#include "content/resources/resource_location.h"
#include "platform/engine/scene_node.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

class IResourceHandle;
class ResourceCollectionImpl;

using ResourceHandlePtr = std::shared_ptr<IResourceHandle>;
using ResourceHandleList = std::vector<ResourceHandlePtr>;

// Keeps one asset loaded, or one instance alive, until it is released. Dropping it releases
// nothing. Main thread only.
class IResourceHandle {
 public:
  virtual ~IResourceHandle() = default;

  // Until Release. It stays true after a soft reset, when the resource is gone.
  virtual bool IsValid() const = 0;

  // The resource's name, or "<INVALID RESOURCE>".
  virtual std::string Name() const = 0;

  // Null after Release or a soft reset.
  virtual std::shared_ptr<Engine::Object> Resource() const = 0;

  // The same, and also null when the resource is not a T, which it then logs as a warning that
  // names the key and both types.
  template <class T>
  std::shared_ptr<T> Resource() const {
    std::shared_ptr<Engine::Object> resource = Resource();
    std::shared_ptr<T> asked = std::dynamic_pointer_cast<T>(resource);
    if (!asked && resource) WarnOfOtherType(*resource, typeid(T));
    return asked;
  }

  // The scene node, when it stands for one. Null after Release.
  virtual std::shared_ptr<Engine::SceneNode> GO() const = 0;

  // Copies the scene node under the same parent. A clone joins this handle's collection, and keeps
  // what it was made from alive until it is released itself. Without a live scene node there is
  // null, and an empty list. A negative number raises std::out_of_range.
  virtual ResourceHandlePtr Clone() = 0;
  virtual ResourceHandleList Clone(int numberOfInstances) = 0;

  // Does nothing the second time. `evict` has no effect.
  virtual void Release(bool evict = false) = 0;

  // The key under which it was asked for; for a handle of another kind, the resource's name.
  virtual std::string Key() const { return Name(); }

  // The resource as a T, never null. Raises a ResourceTypeError naming the key, T and what was
  // found instead: another type, or nothing after Release or a soft reset.
  template <class T>
  std::shared_ptr<T> Require() const {
    std::shared_ptr<Engine::Object> resource = Resource();
    if (std::shared_ptr<T> asked = std::dynamic_pointer_cast<T>(resource)) return asked;
    ThrowOtherType(resource.get(), typeid(T));
  }

 private:
  void WarnOfOtherType(const Engine::Object& found, const std::type_info& asked) const;
  [[noreturn]] void ThrowOtherType(const Engine::Object* found, const std::type_info& asked) const;
};

// An asset that is not of the type that the game asked for. It is a std::bad_cast, with a message.
class ResourceTypeError final : public std::bad_cast {
 public:
  explicit ResourceTypeError(std::string message) : _message(std::move(message)) {}
  const char* what() const noexcept override { return _message.c_str(); }

 private:
  std::string _message;
};

// Copies share the one reference to the operation.
class ResourceHandle final : public IResourceHandle {
 public:
  static constexpr std::string_view InvalidHandleName = "<INVALID RESOURCE>";

  // Takes the reference over.
  ResourceHandle(Vantory::OperationHandle operation, Vantory::LocationPtr location);

  // For a clone, which owns the instance as well.
  ResourceHandle(Vantory::OperationHandle operation, Vantory::LocationPtr location,
                 std::shared_ptr<Engine::SceneNode> instance);

  using IResourceHandle::Resource;

  bool IsValid() const override { return _isValid; }
  std::string Name() const override;
  std::shared_ptr<Engine::Object> Resource() const override;
  std::shared_ptr<Engine::SceneNode> GO() const override { return _sceneNode; }
  ResourceHandlePtr Clone() override;
  ResourceHandleList Clone(int numberOfInstances) override;
  void Release(bool evict = false) override;
  std::string Key() const override;

  const Vantory::LocationPtr& OriginatingLocation() const { return _location; }
  const Vantory::OperationHandle& OriginatingVantoryHandle() const { return _operation; }

  bool IsSceneNode() const { return Engine::IsAlive(_sceneNode); }

  // Both are false for a clone. The second is also false for a template that was only loaded.
  bool IsOriginalResourceHandle() const { return _isOriginal; }
  bool IsBlueprintInstance() const { return _isBlueprintInstance; }

  void SetOwnerCollection(std::weak_ptr<ResourceCollectionImpl> collection);

 private:
  Vantory::OperationHandle _operation;
  Vantory::LocationPtr _location;
  std::shared_ptr<Engine::SceneNode> _sceneNode;
  std::weak_ptr<ResourceCollectionImpl> _ownerCollection;
  bool _isOriginal = false;
  bool _isBlueprintInstance = false;
  bool _isValid = true;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
