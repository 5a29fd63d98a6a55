/*
 * Implements a handle on a content operation and, where there is one, its scene node. Name, Key
 * and Resource read from the operation until Release empties it. A clone has a node of its own but
 * acquires a further reference to the same operation. Clone and Release can both run game code
 * that drops the handle, so they work from a local copy of it.
 */
#include "content/assets/requests/resource_handle.h"

#include <stdexcept>
#include <utility>

#include "content/assets/asset_manager.h"
#include "content/assets/requests/resource_collection.h"
#include "content/assets/requests/vantory_resource_utils.h"
#include "logging/api/vell_log.h"
#include "logging/core/log_category.h"
#include "platform/reflection/type.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

std::string NameOf(const std::type_info& type) { return Reflection::Type::Of(type).FullName(); }

// Bytes that are an image arrive as bytes unless the manifest says that they are a texture.
std::string HintFor(const Engine::Object& found, const std::type_info& asked) {
  // Only a Texture that was found as a TextAsset gets the hint. Any other pair adds nothing to the
  // message.
  if (asked != typeid(Engine::Texture) || typeid(found) != typeid(Engine::TextAsset)) return "";
  return R"( Give it "Type": "Texture" in the content manifest.)";
}

}  // namespace

void IResourceHandle::WarnOfOtherType(const Engine::Object& found,
                                      const std::type_info& asked) const {
  VELL_LOG_WARN(Marlo::LogCategory::Assets,
                "The asset \"{Key}\" is {Found}, not the {Asked} that was asked for, so "
                "Resource<T>() gives null.{Hint}",
                Key(), NameOf(typeid(found)), NameOf(asked), HintFor(found, asked));
}

void IResourceHandle::ThrowOtherType(const Engine::Object* found,
                                     const std::type_info& asked) const {
  // Require<T>() passes null when there is no resource. This has to be handled before
  // typeid(*found) below, which would raise std::bad_typeid for a null pointer.
  if (!found) {
    throw ResourceTypeError("The asset \"" + Key() + "\" was asked for as " + NameOf(asked) +
                            ", but it has been released.");
  }
  throw ResourceTypeError("The asset \"" + Key() + "\" was asked for as " + NameOf(asked) +
                          ", but it is " + NameOf(typeid(*found)) + "." + HintFor(*found, asked));
}

// Release leaves the location in place, so a released handle still reports its key. Without a
// location the key falls back to the name.
std::string ResourceHandle::Key() const { return _location ? _location->PrimaryKey() : Name(); }

// Members are initialized in the order of their declaration, with _operation first. The later
// initializers must read the member, because the parameter has been moved from by then.
ResourceHandle::ResourceHandle(Vantory::OperationHandle operation, Vantory::LocationPtr location)
    : _operation(std::move(operation)),
      _location(std::move(location)),
      _sceneNode(VantoryResourceUtils::SceneNodeOf(_operation)),
      _isOriginal(true),
      _isBlueprintInstance(_operation.IsInstantiation()) {}

// Leaves _isOriginal and _isBlueprintInstance at false, which is what marks a clone.
ResourceHandle::ResourceHandle(Vantory::OperationHandle operation, Vantory::LocationPtr location,
                               std::shared_ptr<Engine::SceneNode> instance)
    : _operation(std::move(operation)),
      _location(std::move(location)),
      _sceneNode(std::move(instance)) {}

std::string ResourceHandle::Name() const {
  const auto resource = Resource();
  return Engine::IsAlive(resource) ? resource->Name() : std::string(InvalidHandleName);
}

// The operation is checked first, so a clone gives null as well once its operation is invalid,
// even though it still holds a node. The node goes before the operation's result because a clone's
// result is the source it was copied from, not the clone.
std::shared_ptr<Engine::Object> ResourceHandle::Resource() const {
  if (!_operation.IsValid()) return nullptr;
  return _sceneNode ? _sceneNode : _operation.ResultObject();
}

ResourceHandlePtr ResourceHandle::Clone() {
  if (!IsSceneNode() || !_operation.IsValid()) return nullptr;
  // The new node's components may release this handle and drop it, so all is taken from it first.
  const ResourceHandle source = *this;
  // Keeps the operation referenced while Instantiate runs, even if the game releases this handle
  // in the meantime. The clone then acquires a reference of its own from this one.
  const Vantory::ScopedHandle reference(_operation.Acquire());
  Engine::SceneNode* const parent = _sceneNode->Parent();
  auto instance = source._sceneNode->Instantiate({parent ? parent->shared_from_this() : nullptr});

  const auto clone =
      std::make_shared<ResourceHandle>(reference->Acquire(), source._location, std::move(instance));
  // The collection is held weakly. If it is already gone, the clone is still returned but joins
  // none.
  if (const auto owner = source._ownerCollection.lock()) {
    owner->Add(source._location->PrimaryKey(), clone);
  }
  return clone;
}

// Stops early when a single clone fails, for instance because a new node's components destroyed
// the source. Asked for 5, with the third failing, it returns the 2 that were made. Zero gives an
// empty list.
ResourceHandleList ResourceHandle::Clone(int numberOfInstances) {
  if (numberOfInstances < 0) throw std::out_of_range("The number of instances is negative.");
  ResourceHandle source = *this;
  ResourceHandleList clones;
  while (std::ssize(clones) < numberOfInstances) {
    ResourceHandlePtr clone = source.Clone();
    if (!clone) break;
    clones.push_back(std::move(clone));
  }
  return clones;
}

void ResourceHandle::Release(bool /*evict*/) {
  // An earlier Release has emptied the operation, so a second call ends here and the reference is
  // not given back twice.
  if (!_operation.IsValid()) return;
  // Emptied first, because releasing calls into the game, which may drop this handle.
  const ResourceHandle released = *this;
  _operation = {};
  _sceneNode = nullptr;
  _isValid = false;
  // The copy still carries the operation and the node, which this handle has just given up.
  AssetManager::ReleaseHandle(released);
}

void ResourceHandle::SetOwnerCollection(std::weak_ptr<ResourceCollectionImpl> collection) {
  _ownerCollection = std::move(collection);
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
