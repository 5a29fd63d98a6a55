/*
 * Draws the body of an expanded entry in immediate mode: an input, a slider, a refreshing label or
 * a group of choices. The input and slider keep the edited value from frame to frame and hand it
 * to the action, with the entry's path, only when their button is pressed. The label works the
 * other way round, pulling text from its source at intervals and caching it in between. The toggle
 * group stores no choice of its own and asks its source while drawing.
 */
#include "debugmenu/windows/widgets.h"

#include <cmath>
#include <utility>

#include "debugmenu/host/debug_utils.h"
#include "debugmenu/windows/skins.h"
#include "platform/base/format.h"
#include "platform/base/scope_exit.h"
#include "platform/engine/console.h"
#include "platform/engine/frame_loop.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_scopes.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

using Engine::Gui;
using Engine::GuiSkin;

constexpr float SliderFieldWidth = 50;
constexpr float LabelButtonOpacity = 0.5f;

Engine::GuiSize OneLine() { return {.Height = DebugMenuSystem::Config().FixedButtonHeight}; }

}  // namespace

template <class T>
ImGuiPrimitiveTypeInputWidget<T>::ImGuiPrimitiveTypeInputWidget(
    std::function<void(T)> action, PathString path, T defaultValue,
    std::unique_ptr<IImGuiInputControl<T>> inputControl)
    : _inputControl(std::move(inputControl)),
      _action(std::move(action)),
      _value(std::move(defaultValue)),
      _path(std::move(path)) {}

template <class T>
void ImGuiPrimitiveTypeInputWidget<T>::Draw() {
  constexpr std::string_view Apply = "Apply";
  Engine::GuiStyle buttonStyle = ImGuiDebugMenuSkins::Get().Button;
  buttonStyle.StretchWidth = false;
  Engine::GuiSize inputSize = OneLine();
  // Keeps room for the button that follows in the row: with a text 40 wide and a margin of 4, the
  // input leaves 44 free.
  inputSize.Reserve = Gui::WidthOf(Apply, buttonStyle) + GuiSkin::Margin.X;

  const Engine::GuiRow row;
  // The edited value is stored before the button is drawn, so a press in this frame already passes
  // it on.
  _value = _inputControl->Draw(_value, inputSize);
  if (Gui::Button({Apply}, buttonStyle, OneLine())) {
    DebugUtils::ActionWrapper(_action, _value, _path);
  }
}

// The template's bodies are in this source file, so another T links only once it is instantiated
// here too.
template class ImGuiPrimitiveTypeInputWidget<bool>;
template class ImGuiPrimitiveTypeInputWidget<int>;
template class ImGuiPrimitiveTypeInputWidget<float>;
template class ImGuiPrimitiveTypeInputWidget<std::string>;

ImGuiSliderWidget::ImGuiSliderWidget(std::function<void(int)> action, PathString path, int min,
                                     int max, int defaultValue)
    : _inputControl(defaultValue, min, max),
      _action(std::move(action)),
      _min(min),
      _max(max),
      _value(defaultValue),
      _path(std::move(path)) {}

void ImGuiSliderWidget::Draw() {
  const Engine::GuiColumn column;
  // Comes first, so that the button's text and the action both use the value as just edited.
  DrawInputs();
  if (Gui::Button({Base::Format("Apply ({0})", _value)}, GuiSkin::Button, OneLine())) {
    DebugUtils::ActionWrapper(_action, _value, _path);
  }
}

void ImGuiSliderWidget::DrawInputs() {
  const Engine::GuiRow row;
  // The field's result feeds the slider, and what the slider returns is what stays.
  _value = _inputControl.Draw(_value, {SliderFieldWidth, OneLine().Height});
  // Halfway goes to the even neighbour.
  _value = static_cast<int>(std::nearbyint(Gui::Slider(_value, _min, _max, OneLine())));
}

ImGuiLabelWidget::ImGuiLabelWidget(std::string label,
                                   DebugOptionDynamicValueDelegate<std::string> dynamicValue,
                                   float updateRateInSeconds)
    : _label(std::move(label)),
      _dynamicValue(std::move(dynamicValue)),
      _updateRateInSeconds(updateRateInSeconds) {}

void ImGuiLabelWidget::Draw() {
  if (!_dynamicValue) return;
  Refresh();
  const DebugConfig& config = DebugMenuSystem::Config();
  const Engine::GuiRow row;
  Gui::Label(_cachedText, GuiSkin::Label,
             {.Reserve = 2 * (config.FixedButtonWidth + GuiSkin::Margin.X)});
  DrawButtons({config.FixedButtonWidth, config.FixedButtonHeight});
}

void ImGuiLabelWidget::Refresh() {
  const double now = Engine::Time::RealtimeSinceStartup();
  // The last update time starts at 0, so with an interval of 2 the first read waits until the
  // program has run for more than 2 seconds. Pausing leaves that time alone, so a label resumed
  // after a long pause reads again at its next draw.
  if (_isUpdating && now - _lastUpdateTime > _updateRateInSeconds) {
    // First, so that a source which throws does so once an interval and not in every frame.
    _lastUpdateTime = now;
    // Cleared before the call, so that a source which throws leaves no outdated text on show.
    _cachedText.clear();
    _cachedText = _dynamicValue();
  }
}

void ImGuiLabelWidget::DrawButtons(const Engine::GuiSize& size) {
  const Engine::Color tint = Gui::Tint();
  // Runs on every way out, an exception included, so the faint tint does not spill over to what is
  // drawn later.
  const Base::ScopeExit restore([tint] { Gui::SetTint(tint); });
  Gui::SetTint({tint.R, tint.G, tint.B, LabelButtonOpacity});

  Engine::GuiStyle style = GuiSkin::Button;
  style.Padding = {};
  if (Gui::Button({"..."}, style, size)) {
    const auto now = static_cast<float>(Engine::Time::RealtimeSinceStartup());
    Engine::Console::Log(Base::Format("{0} (Timestamp: {1}):\n{2}", _label, now, _cachedText));
    Engine::Clipboard::SetText(_cachedText);
  }
  if (Gui::Button({_isUpdating ? "‖" : "▶"}, style, size)) _isUpdating = !_isUpdating;
}

ImGuiToggleGroupWidget::ImGuiToggleGroupWidget(
    std::vector<std::string> dataProvider, std::function<void(std::string)> action,
    DebugOptionDynamicValueDelegate<std::string> dynamicValue, PathString path)
    : _dataProvider(std::move(dataProvider)),
      _action(std::move(action)),
      _dynamicValue(std::move(dynamicValue)),
      _path(std::move(path)) {}

void ImGuiToggleGroupWidget::Draw() {
  const Engine::GuiColumn column;
  const std::string* chosen = nullptr;
  for (const std::string& choice : _dataProvider) {
    // The source is asked once for each choice, so five choices mean five calls per draw. Without
    // a source no choice gets a star.
    const bool isCurrent = _dynamicValue && _dynamicValue() == choice;
    if (Gui::Button({isCurrent ? choice + " *" : choice}, GuiSkin::Button, OneLine())) {
      chosen = &choice;
    }
  }
  // Only now, because the action may take away what the current choice is read from.
  if (chosen) DebugUtils::ActionWrapper(_action, *chosen, _path);
}

}  // namespace Vell::Debugging::Menu::ImGui
