/*
 * Keeps the components that get callbacks and the objects waiting to be destroyed. The callback
 * passes walk Created in order and skip what is not running; DestroyLater only notes an object,
 * and FinishDestruction does the work. Until then Created shares ownership, so a component doomed
 * in a callback still exists when that callback returns.
 */
#include "platform/engine/life_cycle.h"

#include <utility>
#include <variant>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/engine/scene_node.h"

namespace Engine {
namespace {

struct State {
  std::vector<std::shared_ptr<Component>> Created;
  std::vector<std::variant<std::shared_ptr<Component>, std::shared_ptr<SceneNode>>> Doomed;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

// By index, because a callback may create components. Those wait for the next pass.
template <class Callback>
void ForEachRunning(Callback callback) {
  const auto& created = TheState().Created;
  // The count is taken once, so components added during the pass are left out. The reference below
  // survives growth of the vector, since it is to the component and not to its slot.
  for (std::size_t i = 0, count = created.size(); i < count; ++i) {
    Component& component = *created[i];
    if (component.IsRunning()) callback(component);
  }
}

}  // namespace

void LifeCycle::Add(std::shared_ptr<Component> created) {
  TheState().Created.push_back(std::move(created));
}

void LifeCycle::Update() {
  ForEachRunning([](Component& component) {
    // Marked before the call, so OnStart gets one attempt even if it fails.
    if (!std::exchange(component._isStarted, true)) {
      component.Call("OnStart", [&] { component.OnStart(); });
    }
  });
  // A second pass, so every OnStart of the first comes before any OnUpdate. A component created by
  // an OnStart is in this pass but not started, and waits for the next frame.
  ForEachRunning([](Component& component) {
    if (component._isStarted) component.Call("OnUpdate", [&] { component.OnUpdate(); });
  });
}

void LifeCycle::Gui() {
  ForEachRunning([](Component& component) {
    if (component._isStarted) component.Call("OnGui", [&] { component.OnGui(); });
  });
}

void LifeCycle::Pause(bool paused) {
  ForEachRunning([paused](Component& component) {
    component.Call("OnPause", [&] { component.OnPause(paused); });
  });
}

void LifeCycle::DestroyLater(std::shared_ptr<Component> component) {
  TheState().Doomed.emplace_back(std::move(component));
}

void LifeCycle::DestroyLater(std::shared_ptr<SceneNode> node) {
  TheState().Doomed.emplace_back(std::move(node));
}

void LifeCycle::FinishDestruction() {
  State& state = TheState();
  // Repeats because callbacks and destructors can doom more objects.
  while (!state.Doomed.empty()) {
    // The list is taken out first, so additions go to a fresh one and not to the one being walked.
    for (const auto& doomed : std::exchange(state.Doomed, {})) {
      std::visit([](const auto& object) { object->FinishDestruction(); }, doomed);
    }
    // The dead are let go only after the list is whole again: their destructors may add to it.
    const auto before = std::exchange(state.Created, {});
    for (const auto& component : before) {
      if (component->IsAlive()) state.Created.push_back(component);
    }
  }
}

}  // namespace Engine
