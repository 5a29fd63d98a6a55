/*
 * Makes scene nodes from templates and keeps a table that maps each node to its template handle
 * and the bytes counted for it. ProvideInstance adds the entry, CloneInstance uses the original's
 * entry to reach the same template and then goes through ProvideInstance, and ReleaseInstance
 * removes the entry and gives back what it held.
 */
#include "content/assets/memory/instance_factory.h"

#include "logging/api/vell_log.h"
#include "logging/core/log_category.h"
#include "platform/base/errors.h"
#include "platform/base/strings.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

using NodePtr = IInstanceFactory::NodePtr;

NodePtr Instantiate(NodePtr original, const Engine::InstantiationParameters& parameters) {
  if (!original) throw Base::NullReferenceError("There is no scene node to instantiate.");
  const NodePtr instance = original->Instantiate(parameters);
  // The name is also the key for the size lookup, so the tags have to go before ProvideInstance
  // reads it.
  instance->SetName(CorvayInstanceFactory::SanitizeSceneNodeName(instance->Name()));
  return instance;
}

}  // namespace

std::string CorvayInstanceFactory::SanitizeSceneNodeName(std::string_view name) {
  // For example, "Crate [Template](Clone)" first becomes "Crate [Template]" and then "Crate".
  return Base::ReplaceAll(Base::ReplaceAll(name, OmbraCloneTag, ""), PuppetTemplateTag, "");
}

NodePtr CorvayInstanceFactory::ProvideInstance(const Vantory::NodeHandle& templateHandle,
                                               const Engine::InstantiationParameters& parameters) {
  const NodePtr instance = Instantiate(templateHandle.Result(), parameters);
  const std::int64_t bytes = _reporter->GetRuntimeMemorySize(instance->Name(), /*forClone=*/true);
  _reporter->ReportMemoryAllocated(instance->Name(), bytes);
  // The entry takes over the caller's reference without acquiring another, and ReleaseInstance
  // releases it.
  _instances.emplace(instance, Tracked{templateHandle, bytes});
  return instance;
}

NodePtr CorvayInstanceFactory::CloneInstance(const NodePtr& originalSceneNode,
                                             const Engine::InstantiationParameters& parameters) {
  const auto tracked = _instances.find(originalSceneNode);
  if (tracked == _instances.end()) {
    if (originalSceneNode) {
      VELL_LOG_ERROR(Marlo::LogCategory::Assets, "Failed trying to handle for SceneNode: {name}",
                     originalSceneNode->Name());
    }
    return Instantiate(originalSceneNode, parameters);
  }
  // The clone needs a reference of its own, since the original may be released first.
  const Vantory::NodeHandle reference = tracked->second.Template.Acquire();
  try {
    return ProvideInstance(reference, parameters);
  } catch (...) {
    // The call threw before an entry could take the reference over, so it is given back here.
    reference.Release();
    throw;
  }
}

void CorvayInstanceFactory::ReleaseInstance(const NodePtr& instance) {
  if (!instance) return;
  instance->Destroy();
  // Taking the entry out of the table means that a second release of the same node finds nothing
  // to give back.
  if (const auto tracked = _instances.extract(instance)) {
    _reporter->ReportMemoryFreed(instance->Name(), tracked.mapped().Bytes);
    tracked.mapped().Template.Release();
  }
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
