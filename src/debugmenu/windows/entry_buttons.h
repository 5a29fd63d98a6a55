#pragma once

#include <functional>
#include <string>

#include "debugmenu/model/debug_menu_command.h"
#include "debugmenu/windows/drawable.h"
#include "platform/gui/gui.h"

namespace Vell::Debugging::Menu::ImGui {

using Action = std::function<void()>;

// An entry's row: a pin button, if there is a pin action, and a button with the label.
class ImGuiDebugMenuButtonBase : public IImGuiDrawable {
 public:
  void Draw() override { DrawRow(nullptr); }

 protected:
  ImGuiDebugMenuButtonBase(std::string label, Action addStickyClicked);

  virtual void OnAction() = 0;
  virtual std::string GetLabel() const { return _label; }

  void DrawRow(std::shared_ptr<const Engine::Texture> icon);

 private:
  std::string _label;
  Action _addStickyClicked;
};

// The row of a command, whose dynamic label follows its name unless it is blank.
class ImGuiDebugMenuCommandButtonBase : public ImGuiDebugMenuButtonBase {
 protected:
  ImGuiDebugMenuCommandButtonBase(std::string label, const DebugMenuCommand& command,
                                  Action addStickyClicked);

  std::string GetLabel() const override;

 private:
  DebugOptionDynamicLabelDelegate _dynamicLabelAction;
};

// A press shows or hides more below the row.
class ImGuiDebugMenuExpandableButton : public ImGuiDebugMenuCommandButtonBase {
 public:
  bool IsExpanded() const { return _isExpanded; }
  void SetIsExpanded(bool isExpanded) { _isExpanded = isExpanded; }

  void Draw() override;

 protected:
  using ImGuiDebugMenuCommandButtonBase::ImGuiDebugMenuCommandButtonBase;

  void OnAction() override { _isExpanded = !_isExpanded; }
  virtual void OnDrawExpanded() = 0;

 private:
  bool _isExpanded = false;
};

// Enters a folder, which counts as a recent command.
class ImGuiDebugMenuNavigationButton final : public ImGuiDebugMenuButtonBase {
 public:
  ImGuiDebugMenuNavigationButton(std::string label, PathString path, Action action,
                                 Action addStickyClicked);

 private:
  void OnAction() override;

  PathString _path;
  Action _action;
};

class ImGuiDebugMenuSimpleCommandButton final : public ImGuiDebugMenuCommandButtonBase {
 public:
  ImGuiDebugMenuSimpleCommandButton(std::string label, PathString path,
                                    const DebugMenuCommand& command, Action action,
                                    Action addStickyClicked);

 private:
  void OnAction() override;

  PathString _path;
  Action _action;
};

}  // namespace Vell::Debugging::Menu::ImGui
