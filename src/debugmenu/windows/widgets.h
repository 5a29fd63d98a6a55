#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugmenu/model/command_option.h"
#include "debugmenu/model/path_string.h"
#include "debugmenu/windows/input_controls.h"

// What an expanded entry shows. Each run of an action is recorded as a recent command at `path`.
namespace Vell::Debugging::Menu::ImGui {

// An input control and an "Apply" button. T is bool, int, float or std::string.
template <class T>
class ImGuiPrimitiveTypeInputWidget final : public IImGuiDrawable {
 public:
  ImGuiPrimitiveTypeInputWidget(std::function<void(T)> action, PathString path, T defaultValue,
                                std::unique_ptr<IImGuiInputControl<T>> inputControl);

  void Draw() override;

 private:
  std::unique_ptr<IImGuiInputControl<T>> _inputControl;
  std::function<void(T)> _action;
  T _value;
  PathString _path;
};

// A field and a slider for one whole number, over an "Apply" button.
class ImGuiSliderWidget final : public IImGuiDrawable {
 public:
  ImGuiSliderWidget(std::function<void(int)> action, PathString path, int min, int max,
                    int defaultValue = 0);

  void Draw() override;

 private:
  void DrawInputs();

  ImGuiIntInputControl _inputControl;
  std::function<void(int)> _action;
  int _min;
  int _max;
  int _value;
  PathString _path;
};

// Text that is read again whenever more than the interval has passed, with a button that logs and
// copies it and one that pauses it. Without a source it draws nothing.
class ImGuiLabelWidget final : public IImGuiDrawable {
 public:
  ImGuiLabelWidget(std::string label, DebugOptionDynamicValueDelegate<std::string> dynamicValue,
                   float updateRateInSeconds);

  void Draw() override;

 private:
  void Refresh();
  void DrawButtons(const Engine::GuiSize& size);

  std::string _label;
  DebugOptionDynamicValueDelegate<std::string> _dynamicValue;
  float _updateRateInSeconds;
  double _lastUpdateTime = 0;
  std::string _cachedText;
  bool _isUpdating = true;
};

// A button for each choice. The current one is marked with a star.
class ImGuiToggleGroupWidget final : public IImGuiDrawable {
 public:
  ImGuiToggleGroupWidget(std::vector<std::string> dataProvider,
                         std::function<void(std::string)> action,
                         DebugOptionDynamicValueDelegate<std::string> dynamicValue,
                         PathString path);

  void Draw() override;

 private:
  std::vector<std::string> _dataProvider;
  std::function<void(std::string)> _action;
  DebugOptionDynamicValueDelegate<std::string> _dynamicValue;
  PathString _path;
};

}  // namespace Vell::Debugging::Menu::ImGui
