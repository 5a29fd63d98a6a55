#pragma once

#include <limits>
#include <string>

#include "debugmenu/windows/drawable.h"

namespace Vell::Debugging::Menu::ImGui {

class ImGuiBoolInputControl final : public IImGuiInputControl<bool> {
 public:
  bool Draw(const bool& value, const Engine::GuiSize& size) override;
};

class ImGuiStringInputControl final : public IImGuiInputControl<std::string> {
 public:
  std::string Draw(const std::string& value, const Engine::GuiSize& size) override;
};

// Always shows the current value, so each key is judged at once. Emptied, it gives the minimum, or
// the default when there is none. Text that is no number changes nothing.
class ImGuiIntInputControl final : public IImGuiInputControl<int> {
 public:
  using Limits = std::numeric_limits<int>;

  explicit ImGuiIntInputControl(int defaultValue, int min = Limits::min(), int max = Limits::max())
      : _min(min), _max(max), _default(defaultValue) {}

  int Draw(const int& value, const Engine::GuiSize& size) override;

 private:
  int _min;
  int _max;
  int _default;
};

// Takes a sign, digits and one point, in every culture. It goes on showing what was typed when the
// value is clamped. Emptied, it gives 0.
class ImGuiFloatInputControl final : public IImGuiInputControl<float> {
 public:
  using Limits = std::numeric_limits<float>;

  explicit ImGuiFloatInputControl(float min = Limits::lowest(), float max = Limits::max())
      : _min(min), _max(max) {}

  float Draw(const float& value, const Engine::GuiSize& size) override;

 private:
  float _min;
  float _max;
  std::string _lastValidValue;
};

}  // namespace Vell::Debugging::Menu::ImGui
