#pragma once

#include <functional>
#include <memory>
#include <string>

#include "debugmenu/windows/entry_buttons.h"

// The entries that expand to an editor. Each reads its command's options when it is made, and
// raises std::bad_cast for one of the wrong type. A bound that is not finite counts as absent.
namespace Vell::Debugging::Menu::ImGui {

// Hands a command object to an entry's handler.
using RunCommand = std::function<void(const IDebugCommand&)>;

// The entry for a command, or null when there is none for its kind or its type of value.
std::unique_ptr<IImGuiDrawable> CreateCommandView(const std::string& name, const PathString& path,
                                                  const DebugMenuCommand& command,
                                                  const RunCommand& run, const Action& pin,
                                                  bool expandLabel);

// Expands to a widget, indented.
class ImGuiWidgetCommandView : public ImGuiDebugMenuExpandableButton {
 protected:
  ImGuiWidgetCommandView(std::string name, const DebugMenuCommand& command, Action pin,
                         std::unique_ptr<IImGuiDrawable> widget);

  void OnDrawExpanded() override;

 private:
  std::unique_ptr<IImGuiDrawable> _widget;
};

// The same, with room above and below.
class ImGuiParamCommandView : public ImGuiWidgetCommandView {
 protected:
  using ImGuiWidgetCommandView::ImGuiWidgetCommandView;

  void OnDrawExpanded() override;
};

class ImGuiBoolParamCommandView final : public ImGuiParamCommandView {
 public:
  ImGuiBoolParamCommandView(std::string name, const DebugMenuCommand& command,
                            std::function<void(bool)> action, Action pin);
};

// With both bounds it has a slider.
class ImGuiIntParamCommandView final : public ImGuiParamCommandView {
 public:
  ImGuiIntParamCommandView(std::string name, const DebugMenuCommand& command,
                           std::function<void(int)> action, Action pin);
};

class ImGuiFloatParamCommandView final : public ImGuiParamCommandView {
 public:
  ImGuiFloatParamCommandView(std::string name, const DebugMenuCommand& command,
                             std::function<void(float)> action, Action pin);
};

class ImGuiStringParamCommandView final : public ImGuiParamCommandView {
 public:
  ImGuiStringParamCommandView(std::string name, const DebugMenuCommand& command,
                              std::function<void(std::string)> action, Action pin);
};

class ImGuiStringToggleGroupCommandView final : public ImGuiWidgetCommandView {
 public:
  ImGuiStringToggleGroupCommandView(std::string name, const DebugMenuCommand& command,
                                    std::function<void(std::string)> action, Action pin);
};

class ImGuiLabelButton final : public ImGuiWidgetCommandView {
 public:
  ImGuiLabelButton(const std::string& name, const DebugMenuCommand& command, Action pin);
};

}  // namespace Vell::Debugging::Menu::ImGui
