/*
 * Sets the vertical position of a node's rectangle on each update, from a sine of the time that
 * has passed, scaled by the scene's Height setting.
 */
#include <cmath>

#include "platform/engine/frame_loop.h"
#include "platform/engine/node_template.h"
#include "platform/gui/canvas.h"
#include "platform/reflection/describe.h"

namespace Sample {

// Moves its node's rectangle up and down, out of step with its neighbours.
class Bobbing final : public Engine::Component {
 public:
  void ReadSettings(const Engine::ComponentSettings& settings) override {
    settings.Read("Height", _height);
  }

 private:
  // Takes over the height but not the time.
  void CopyFrom(const Component& original) override {
    _height = static_cast<const Bobbing&>(original)._height;
  }

  void OnUpdate() override {
    _seconds += Engine::Time::DeltaTime();
    Engine::Vector2& position =
        Node().GetComponent<Engine::RectTransform>()->Layout().AnchoredPosition;
    // The horizontal position is the phase in radians, and a full cycle takes pi seconds, about
    // 3.14.
    position.Y = _height * std::sin(2 * _seconds + position.X);
  }

  float _height = 0;
  float _seconds = 0;
};

TIDEWELL_DESCRIBE(Bobbing).Extends<Engine::Component>();

}  // namespace Sample
