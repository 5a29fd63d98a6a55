#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vell::Debugging::Menu {

using DebugOptionDynamicLabelDelegate = std::function<std::string()>;

template <class T>
using DebugOptionDynamicValueDelegate = std::function<T()>;

// Tells the views how to draw an entry. Of several options of one type, the first holds.
class DebugMenuCommandOption {
 public:
  enum class DebugMenuCommandOptionType {
    Min,
    Max,
    DefaultValue,
    DynamicLabel,
    DynamicValue,
    DataProvider,
    RefreshInterval,
    IsRenderedOnScreen,
    Owner,
  };

  // The bounds of a number. A whole number that has both gets a slider.
  static DebugMenuCommandOption Min(float min) { return {Kind::Min, min}; }
  static DebugMenuCommandOption Max(float max) { return {Kind::Max, max}; }

  // What the editor starts with. For a whole number it must be an int.
  template <class T>
  static DebugMenuCommandOption DefaultValue(T value) {
    return {Kind::DefaultValue, Stored<T>(std::move(value))};
  }

  // Text that follows the entry's name, asked for in every frame.
  static DebugMenuCommandOption DynamicLabel(DebugOptionDynamicLabelDelegate label) {
    return {Kind::DynamicLabel, std::move(label)};
  }

  // A label's text, or the current choice of a toggle group.
  template <std::invocable Provider>
  static DebugMenuCommandOption DynamicValue(Provider provider) {
    using T = Stored<std::remove_cvref_t<std::invoke_result_t<Provider>>>;
    return {Kind::DynamicValue, DebugOptionDynamicValueDelegate<T>(std::move(provider))};
  }

  // The choices of a toggle group.
  template <class T>
  static DebugMenuCommandOption DataProvider(std::vector<T> choices) {
    return {Kind::DataProvider, std::move(choices)};
  }

  // How often a label's text is read.
  static DebugMenuCommandOption RefreshInterval(float seconds) {
    return {Kind::RefreshInterval, seconds};
  }

  // False keeps the entry out of the windows.
  static DebugMenuCommandOption IsRenderedOnScreen(bool isRendered = false) {
    return {Kind::IsRenderedOnScreen, isRendered};
  }

  // What the entry's actions work on, such as the component that registers them. Once it is gone,
  // pressing the entry does nothing and says so on the console. Unregistering the entry when the
  // owner ends, in its OnDestroy, is what removes it from the menu.
  template <class T>
  static DebugMenuCommandOption Owner(std::weak_ptr<T> owner) {
    return {Kind::Owner, std::weak_ptr<const void>(std::move(owner))};
  }

  DebugMenuCommandOption(DebugMenuCommandOptionType type, std::any value)
      : _type(type), _value(std::move(value)) {}

  DebugMenuCommandOptionType Type() const { return _type; }
  const std::any& Value() const { return _value; }

 private:
  using Kind = DebugMenuCommandOptionType;

  // Text of every kind is kept as a std::string.
  template <class T>
  using Stored = std::conditional_t<std::convertible_to<T, std::string_view>, std::string, T>;

  DebugMenuCommandOptionType _type;
  std::any _value;
};

using DebugMenuCommandOptionType = DebugMenuCommandOption::DebugMenuCommandOptionType;
using DebugMenuCommandOptions = std::vector<DebugMenuCommandOption>;

}  // namespace Vell::Debugging::Menu
