/*
 * Shows a value in a GUI control and returns what the user made of it. The bool and string
 * controls return the GUI's result as it is. The int control rebuilds its text from the value at
 * each draw, while the float control keeps the typed text, so that a half-typed "1." survives.
 */
#include "debugmenu/windows/input_controls.h"

#include <algorithm>
#include <string_view>

#include "debugmenu/windows/value_conversions.h"
#include "platform/base/format.h"
#include "platform/gui/gui.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

using Engine::Gui;

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// Unlike std::clamp, it allows a minimum above the maximum.
template <class T>
T Clamp(T value, T min, T max) {
  // With min 10 and max 3, 5 gives 10 and 12 gives 3.
  return value < min ? min : std::min(value, max);
}

// A sign, digits and a point, each of which may be missing.
bool IsDecimalForm(std::string_view text) {
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  return std::ranges::count(text, '.') <= 1 &&
         std::ranges::all_of(text, [](char c) { return IsDigit(c) || c == '.'; });
}

}  // namespace

bool ImGuiBoolInputControl::Draw(const bool& value, const Engine::GuiSize& size) {
  return Gui::Toggle(value, Base::ToText(value), size);
}

std::string ImGuiStringInputControl::Draw(const std::string& value, const Engine::GuiSize& size) {
  return Gui::TextField(value, size);
}

int ImGuiIntInputControl::Draw(const int& value, const Engine::GuiSize& size) {
  std::string text = Gui::TextField(std::to_string(value), size);
  // "1a2" becomes 12. A minus is kept wherever it stands, and TryParseInt decides whether the rest
  // is a number.
  std::erase_if(text, [](char c) { return !IsDigit(c) && c != '-'; });
  const int whenEmpty = _min == Limits::min() ? _default : _min;
  return Clamp(text.empty() ? whenEmpty : TryParseInt(text).value_or(value), _min, _max);
}

float ImGuiFloatInputControl::Draw(const float& value, const Engine::GuiSize& size) {
  if (_lastValidValue.empty()) _lastValidValue = ToText(value);
  const std::string text = Gui::TextField(_lastValidValue, size);
  if (Base::IsBlank(text)) {
    _lastValidValue.clear();
    return 0;
  }
  // Refused text is not stored, so the next draw shows the earlier text again.
  if (IsDecimalForm(text)) _lastValidValue = text;
  // With a maximum of 10, typing 12 returns 10.
  return Clamp(TryParseFloat(_lastValidValue).value_or(value), _min, _max);
}

}  // namespace Vell::Debugging::Menu::ImGui
