/*
 * Draws the row of an entry and passes presses on to the derived class. DrawRow() asks the virtual
 * GetLabel() for the text and calls the virtual OnAction() on a press, so a derived class changes
 * either without drawing the row itself. An expandable entry adds an icon and draws its contents
 * below the row, while the other two hand their action and path to DebugUtils::ActionWrapper.
 */
#include "debugmenu/windows/entry_buttons.h"

#include <utility>

#include "debugmenu/host/debug_menu_depot.h"
#include "debugmenu/host/debug_utils.h"
#include "debugmenu/windows/skins.h"
#include "platform/base/unicode.h"
#include "platform/gui/gui_scopes.h"

namespace Vell::Debugging::Menu::ImGui {

using Engine::Gui;

ImGuiDebugMenuButtonBase::ImGuiDebugMenuButtonBase(std::string label, Action addStickyClicked)
    : _label(std::move(label)), _addStickyClicked(std::move(addStickyClicked)) {}

void ImGuiDebugMenuButtonBase::DrawRow(std::shared_ptr<const Engine::Texture> icon) {
  const DebugConfig& config = DebugMenuSystem::Config();
  const ImGuiDebugMenuSkins& skins = ImGuiDebugMenuSkins::Get();
  const Engine::GuiRow row;
  // The test comes first, so without a pin action no pin button is drawn and the label takes the
  // whole row.
  if (_addStickyClicked &&
      Gui::Button({.Icon = DebugMenuDepot::GetTexture(ResourceType::PinIcon)}, skins.IconButton,
                  {config.FixedButtonWidth, config.FixedButtonHeight})) {
    _addStickyClicked();
  }
  // OnAction() runs in the middle of the draw, while the row is still open.
  if (Gui::Button({GetLabel(), std::move(icon)}, skins.Button)) OnAction();
}

ImGuiDebugMenuCommandButtonBase::ImGuiDebugMenuCommandButtonBase(std::string label,
                                                                 const DebugMenuCommand& command,
                                                                 Action addStickyClicked)
    : ImGuiDebugMenuButtonBase(std::move(label), std::move(addStickyClicked)) {
  const std::any& option = command.OptionValue(DebugMenuCommandOptionType::DynamicLabel);
  // The pointer form of std::any_cast gives null instead of throwing, so an option of another type
  // just leaves the label plain.
  if (const auto* action = std::any_cast<DebugOptionDynamicLabelDelegate>(&option)) {
    _dynamicLabelAction = *action;
  }
}

std::string ImGuiDebugMenuCommandButtonBase::GetLabel() const {
  std::string label = ImGuiDebugMenuButtonBase::GetLabel();
  // The delegate runs each time the label is drawn, so it should be quick. A name of "Speed" and a
  // text of "3" give "Speed: 3".
  const std::string text = _dynamicLabelAction ? _dynamicLabelAction() : "";
  if (!Base::IsBlank(text)) label.append(": ").append(text);
  return label;
}

void ImGuiDebugMenuExpandableButton::Draw() {
  const Engine::GuiColumn column;
  // The icon is chosen before a press can flip the flag, but the contents are decided after it. In
  // the frame of the press they already appear or vanish, and the icon follows at the next draw.
  DrawRow(DebugMenuDepot::GetTexture(_isExpanded ? ResourceType::ExpandedIcon
                                                 : ResourceType::CollapsedIcon));
  if (_isExpanded) OnDrawExpanded();
}

ImGuiDebugMenuNavigationButton::ImGuiDebugMenuNavigationButton(std::string label, PathString path,
                                                               Action action,
                                                               Action addStickyClicked)
    : ImGuiDebugMenuButtonBase(std::move(label), std::move(addStickyClicked)),
      _path(std::move(path)),
      _action(std::move(action)) {}

void ImGuiDebugMenuNavigationButton::OnAction() { DebugUtils::ActionWrapper(_action, _path); }

ImGuiDebugMenuSimpleCommandButton::ImGuiDebugMenuSimpleCommandButton(
    std::string label, PathString path, const DebugMenuCommand& command, Action action,
    Action addStickyClicked)
    : ImGuiDebugMenuCommandButtonBase(std::move(label), command, std::move(addStickyClicked)),
      _path(std::move(path)),
      _action(std::move(action)) {}

void ImGuiDebugMenuSimpleCommandButton::OnAction() { DebugUtils::ActionWrapper(_action, _path); }

}  // namespace Vell::Debugging::Menu::ImGui
