/*
 * Turns a menu command into the entry that draws it. CreateCommandView picks the entry's class by
 * the kind of command and, for a command with a parameter, by the exact type of that parameter.
 * The entry's constructor reads the options and builds one widget, which ImGuiWidgetCommandView
 * owns and draws while the entry is expanded. A value that comes out of the widget goes through
 * the action given to it, which wraps the value in a command object and passes that to `run`.
 */
#include "debugmenu/windows/command_views.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "debugmenu/windows/value_conversions.h"
#include "debugmenu/windows/widgets.h"
#include "platform/base/format.h"
#include "platform/engine/console.h"
#include "platform/gui/gui_scopes.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

using Engine::Gui;
using Option = DebugMenuCommandOptionType;
using TextSource = DebugOptionDynamicValueDelegate<std::string>;

constexpr float Indent = 20;
constexpr float SpaceAbove = 10;
constexpr float SpaceBelow = 5;
// OptionOr() takes its type from this fallback, so a command that sets the interval has to store a
// float.
constexpr float DefaultRefreshInterval = 1;

// Reads a bound as a float, although the value is an int. The NAN fallback lets a missing bound
// and one that is not finite leave by the same test.
std::optional<int> IntBound(const DebugMenuCommand& command, Option option) {
  using Limits = ImGuiIntInputControl::Limits;
  const float bound = command.OptionOr<float>(option, NAN);
  if (!std::isfinite(bound)) return std::nullopt;
  // Floor goes towards negative infinity, so 2.7 gives 2 and -2.5 gives -3. The clamp works in
  // double because a float cannot hold 2147483647 exactly: it would round up to 2147483648, and
  // casting that to int is undefined. A bound of 3e9 ends as 2147483647.
  return static_cast<int>(std::clamp<double>(std::floor(bound), Limits::min(), Limits::max()));
}

// The fallback is used twice: when the option yields no float, and when it yields an infinity or
// NaN. Callers pass a limit of float, which leaves that side open.
float FloatBound(const DebugMenuCommand& command, Option option, float fallback) {
  const float bound = ToFloat(command.OptionValue(option)).value_or(fallback);
  return std::isfinite(bound) ? bound : fallback;
}

// T is deduced from both the action and the default value, so the two must agree exactly. The
// control comes by value, which lets a caller write a temporary, and is then moved to the heap for
// the widget to own.
template <class T, class Control>
std::unique_ptr<IImGuiDrawable> InputWidget(const DebugMenuCommand& command,
                                            std::function<void(T)> action, T defaultValue,
                                            Control control) {
  return std::make_unique<ImGuiPrimitiveTypeInputWidget<T>>(
      std::move(action), command.Path(), std::move(defaultValue),
      std::make_unique<Control>(std::move(control)));
}

// Two bounds give a slider, anything less a text field. Min 0 and Max 10 make a slider from 0 to
// 10, while Min 0 alone makes a field that accepts 0 up to the greatest int.
std::unique_ptr<IImGuiDrawable> IntWidget(const DebugMenuCommand& command,
                                          std::function<void(int)> action) {
  using Limits = ImGuiIntInputControl::Limits;
  const int value = command.OptionOr(Option::DefaultValue, 0);
  const std::optional<int> min = IntBound(command, Option::Min);
  const std::optional<int> max = IntBound(command, Option::Max);
  if (min && max) {
    return std::make_unique<ImGuiSliderWidget>(std::move(action), command.Path(), *min, *max,
                                               value);
  }
  // The default goes in twice: as the widget's first value, and as what the control falls back on
  // when its text is emptied and there is no minimum.
  return InputWidget(
      command, std::move(action), value,
      ImGuiIntInputControl(value, min.value_or(Limits::min()), max.value_or(Limits::max())));
}

std::unique_ptr<IImGuiDrawable> FloatWidget(const DebugMenuCommand& command,
                                            std::function<void(float)> action) {
  using Limits = ImGuiFloatInputControl::Limits;
  // The open lower side is lowest(), not min(), which for a float is the smallest positive normal
  // number and would shut out zero and negatives.
  return InputWidget(command, std::move(action),
                     ToFloat(command.OptionValue(Option::DefaultValue)).value_or(0),
                     ImGuiFloatInputControl(FloatBound(command, Option::Min, Limits::lowest()),
                                            FloatBound(command, Option::Max, Limits::max())));
}

// Ties a view to the type of value it sends, so View's action must take the same T.
template <class View, class T>
std::unique_ptr<IImGuiDrawable> ValueView(const std::string& name, const DebugMenuCommand& command,
                                          const RunCommand& run, const Action& pin) {
  // The lambda copies `run`, because it is called from later draws, when the caller's reference
  // may be gone. The command object is a temporary that lives only for the call, so a handler must
  // not keep its address.
  return std::make_unique<View>(
      name, command, [run](T value) { run(GenericParamActionCommand<T>(std::move(value))); }, pin);
}

std::unique_ptr<IImGuiDrawable> ParamView(const std::string& name, const DebugMenuCommand& command,
                                          const RunCommand& run, const Action& pin) {
  // The match is exact, with no conversion: a parameter declared as double does not get the float
  // view, but reaches the null at the end.
  const auto takes = [&](std::type_index type) { return command.ParamType() == type; };
  if (takes(typeid(int))) return ValueView<ImGuiIntParamCommandView, int>(name, command, run, pin);
  if (takes(typeid(float))) {
    return ValueView<ImGuiFloatParamCommandView, float>(name, command, run, pin);
  }
  if (takes(typeid(std::string))) {
    return ValueView<ImGuiStringParamCommandView, std::string>(name, command, run, pin);
  }
  if (takes(typeid(bool))) {
    return ValueView<ImGuiBoolParamCommandView, bool>(name, command, run, pin);
  }
  return nullptr;
}

}  // namespace

// Only a simple action uses `path` and only a label uses `expandLabel`. The result can be null, so
// check it before drawing.
std::unique_ptr<IImGuiDrawable> CreateCommandView(const std::string& name, const PathString& path,
                                                  const DebugMenuCommand& command,
                                                  const RunCommand& run, const Action& pin,
                                                  bool expandLabel) {
  switch (command.CommandType()) {
    case DebugMenuCommandType::SimpleAction:
      return std::make_unique<ImGuiDebugMenuSimpleCommandButton>(
          name, path, command, [run] { run(SimpleActionCommand::Default()); }, pin);
    case DebugMenuCommandType::ParamAction:
      return ParamView(name, command, run, pin);
    case DebugMenuCommandType::ToggleGroup:
      // The choice is sent as a string whatever ParamType() says, since only ParamAction looks at
      // that.
      return ValueView<ImGuiStringToggleGroupCommandView, std::string>(name, command, run, pin);
    case DebugMenuCommandType::Label: {
      auto label = std::make_unique<ImGuiLabelButton>(name, command, pin);
      label->SetIsExpanded(expandLabel);
      return label;
    }
  }
  // Reached only by a value that matches no case. A parameter of an unsupported type returns null
  // above without this message.
  Engine::Console::LogError(Base::Format("Unknown command type: {0}", command.CommandType()));
  return nullptr;
}

// `widget` must not be null, because OnDrawExpanded() uses it unchecked.
ImGuiWidgetCommandView::ImGuiWidgetCommandView(std::string name, const DebugMenuCommand& command,
                                               Action pin, std::unique_ptr<IImGuiDrawable> widget)
    : ImGuiDebugMenuExpandableButton(std::move(name), command, std::move(pin)),
      _widget(std::move(widget)) {}

void ImGuiWidgetCommandView::OnDrawExpanded() {
  // The row stays open to the end of the function, so the space becomes an indent to the left of
  // the widget instead of a gap above it.
  const Engine::GuiRow row;
  Gui::Space(Indent);
  _widget->Draw();
}

// These spaces lie outside the base class's row, in the column that
// ImGuiDebugMenuExpandableButton::Draw() opened, so they add height.
void ImGuiParamCommandView::OnDrawExpanded() {
  Gui::Space(SpaceAbove);
  ImGuiWidgetCommandView::OnDrawExpanded();
  Gui::Space(SpaceBelow);
}

ImGuiBoolParamCommandView::ImGuiBoolParamCommandView(std::string name,
                                                     const DebugMenuCommand& command,
                                                     std::function<void(bool)> action, Action pin)
    : ImGuiParamCommandView(
          std::move(name), command, std::move(pin),
          InputWidget(command, std::move(action),
                      ToBool(command.OptionValue(Option::DefaultValue)).value_or(false),
                      ImGuiBoolInputControl())) {}

ImGuiIntParamCommandView::ImGuiIntParamCommandView(std::string name,
                                                   const DebugMenuCommand& command,
                                                   std::function<void(int)> action, Action pin)
    : ImGuiParamCommandView(std::move(name), command, std::move(pin),
                            IntWidget(command, std::move(action))) {}

ImGuiFloatParamCommandView::ImGuiFloatParamCommandView(std::string name,
                                                       const DebugMenuCommand& command,
                                                       std::function<void(float)> action,
                                                       Action pin)
    : ImGuiParamCommandView(std::move(name), command, std::move(pin),
                            FloatWidget(command, std::move(action))) {}

ImGuiStringParamCommandView::ImGuiStringParamCommandView(std::string name,
                                                         const DebugMenuCommand& command,
                                                         std::function<void(std::string)> action,
                                                         Action pin)
    : ImGuiParamCommandView(
          std::move(name), command, std::move(pin),
          InputWidget(command, std::move(action), ToText(command.OptionValue(Option::DefaultValue)),
                      ImGuiStringInputControl())) {}

// Without a DataProvider the group gets an empty list, and without a DynamicValue an empty
// delegate.
ImGuiStringToggleGroupCommandView::ImGuiStringToggleGroupCommandView(
    std::string name, const DebugMenuCommand& command, std::function<void(std::string)> action,
    Action pin)
    : ImGuiWidgetCommandView(
          std::move(name), command, std::move(pin),
          std::make_unique<ImGuiToggleGroupWidget>(
              command.OptionOr(Option::DataProvider, std::vector<std::string>()), std::move(action),
              command.OptionOr(Option::DynamicValue, TextSource()), command.Path())) {}

// `name` is used by both the row and the widget, so it is copied to each; moving it into one could
// leave the other empty.
ImGuiLabelButton::ImGuiLabelButton(const std::string& name, const DebugMenuCommand& command,
                                   Action pin)
    : ImGuiWidgetCommandView(
          name, command, std::move(pin),
          std::make_unique<ImGuiLabelWidget>(
              name, command.OptionOr(Option::DynamicValue, TextSource()),
              command.OptionOr(Option::RefreshInterval, DefaultRefreshInterval))) {}

}  // namespace Vell::Debugging::Menu::ImGui
