#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "content/delivery/vantory.h"

namespace Vantory {

// Names a stored asset by its key, and keeps it loaded from LoadAssetAsync until ReleaseAsset or
// its own end. Main thread only.
class AssetReference {
 public:
  explicit AssetReference(std::string assetId = {}) : _assetId(std::move(assetId)) {}
  AssetReference(AssetReference&&) = default;
  AssetReference& operator=(AssetReference&&) = default;
  virtual ~AssetReference() = default;

  const std::string& AssetId() const { return _assetId; }

  // Null until it has loaded.
  std::shared_ptr<Engine::Object> Asset() const { return _load->ResultObject(); }

  // The handle is the reference's own. It takes the place of an earlier one.
  template <class T = Engine::Object>
  AssetHandle<T> LoadAssetAsync() {
    const AssetHandle<T> handle = Vantory::LoadAssetAsync<T>(_assetId);
    _load = ScopedHandle<>(handle);
    return handle;
  }

  void ReleaseAsset() { _load.Dispose(); }

  // Whether the object, or the file at that path, is something that this reference may name.
  virtual bool ValidateAsset(const Engine::Object&) const { return true; }
  virtual bool ValidateAsset(std::string_view /*path*/) const { return true; }

 private:
  std::string _assetId;
  ScopedHandle<> _load;
};

// Names a node template that carries a T.
template <class T>
class ComponentReference : public AssetReference {
 public:
  using AssetReference::AssetReference;

  std::shared_ptr<Engine::SceneNode> SceneNode() const {
    return std::dynamic_pointer_cast<Engine::SceneNode>(Asset());
  }

  std::shared_ptr<T> Component() const {
    const auto node = SceneNode();
    return node ? node->template GetComponent<T>() : nullptr;
  }

  NodeHandle LoadAssetAsync() { return AssetReference::LoadAssetAsync<Engine::SceneNode>(); }

  bool ValidateAsset(const Engine::Object& object) const override {
    const auto* node = dynamic_cast<const Engine::SceneNode*>(&object);
    return node && node->GetComponent<T>();
  }
  bool ValidateAsset(std::string_view /*path*/) const override { return false; }
};

}  // namespace Vantory
