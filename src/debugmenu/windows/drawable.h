#pragma once

#include "platform/gui/gui_style.h"

namespace Vell::Debugging::Menu::ImGui {

// An entry or a widget. It draws itself into the current row or column.
class IImGuiDrawable {
 public:
  virtual ~IImGuiDrawable() = default;

  virtual void Draw() = 0;
};

// Draws an editor for a value, and returns the value after this frame's edit.
template <class T>
class IImGuiInputControl {
 public:
  virtual ~IImGuiInputControl() = default;

  virtual T Draw(const T& value, const Engine::GuiSize& size) = 0;
};

}  // namespace Vell::Debugging::Menu::ImGui
