#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/engine/object.h"
#include "platform/gui/canvas.h"

namespace Engine {

// Fills its rectangle with its tint, or with a tinted texture.
class Image final : public Graphic {
 public:
  const std::shared_ptr<const Texture>& Picture() const { return _picture; }
  void SetPicture(std::shared_ptr<const Texture> picture) { _picture = std::move(picture); }

  void ReadSettings(const ComponentSettings& settings) override;

 private:
  void CopyFrom(const Component& original) override;
  void Draw(Painter& painter, Rect bounds, float scale) const override;

  std::shared_ptr<const Texture> _picture;
};

// Text, wrapped to the width of its rectangle and centred in it.
class Label final : public Graphic {
 public:
  const std::string& Text() const { return _text; }
  void SetText(std::string_view text);

  // In the units of its canvas.
  void SetFontSize(float size) { _fontSize = size; }

  Base::Event<const std::string&>& TextChanged() { return _textChanged; }

  void ReadSettings(const ComponentSettings& settings) override;

 private:
  void CopyFrom(const Component& original) override;
  void Draw(Painter& painter, Rect bounds, float scale) const override;

  std::string _text;
  float _fontSize = 20;
  Base::Event<const std::string&> _textChanged;
};

// Is clicked when the pointer goes down, and up again, on a graphic of its node or one below it.
class Button final : public Component {
 public:
  // A click first raises the event that the scene wired up, then the one that code listens to. Code
  // may clear the second without breaking the scene.
  Base::Event<>& SceneOnClick() { return _sceneOnClick; }
  Base::Event<>& OnClick() { return _onClick; }

 private:
  void OnUpdate() override;
  void OnDisable() override { _isPressed = false; }

  bool IsTopmostAt(Vector2 screenPosition) const;

  Base::Event<> _sceneOnClick;
  Base::Event<> _onClick;
  bool _isPressed = false;
};

}  // namespace Engine
