#pragma once

#include <any>
#include <memory>
#include <optional>
#include <typeindex>

#include "debugmenu/model/command_handlers.h"
#include "debugmenu/model/command_option.h"
#include "debugmenu/model/path_string.h"
#include "platform/base/enum_names.h"

namespace Vell::Debugging::Menu {

enum class DebugMenuCommandType { SimpleAction, ParamAction, ToggleGroup, Label };
TIDEWELL_ENUM(DebugMenuCommandType, SimpleAction, ParamAction, ToggleGroup, Label)

// One entry of the menu. It never changes.
class DebugMenuCommand {
 public:
  DebugMenuCommand(PathString path, DebugMenuCommandType type,
                   std::shared_ptr<IDebugCommandHandler> handler,
                   DebugMenuCommandOptions options = {});
  DebugMenuCommand(PathString path, DebugMenuCommandType type,
                   std::optional<std::type_index> paramType,
                   std::shared_ptr<IDebugCommandHandler> handler, DebugMenuCommandOptions options);

  const PathString& Path() const { return _path; }
  DebugMenuCommandType CommandType() const { return _type; }

  // The type of the value that the handler takes, if it takes one.
  const std::optional<std::type_index>& ParamType() const { return _paramType; }

  // Null for a label.
  const std::shared_ptr<IDebugCommandHandler>& CommandHandler() const { return _handler; }

  const DebugMenuCommandOptions& Options() const { return _options; }

  // The value of the first option of that type. Empty when there is none.
  const std::any& OptionValue(DebugMenuCommandOptionType type) const;

  // The same as a T. Raises std::bad_cast for a value of any other type.
  template <class T>
  T OptionOr(DebugMenuCommandOptionType type, T fallback) const {
    const std::any& value = OptionValue(type);
    return value.has_value() ? std::any_cast<T>(value) : fallback;
  }

 private:
  PathString _path;
  DebugMenuCommandType _type;
  std::optional<std::type_index> _paramType;
  std::shared_ptr<IDebugCommandHandler> _handler;
  DebugMenuCommandOptions _options;
};

using DebugMenuCommandPtr = std::shared_ptr<const DebugMenuCommand>;

}  // namespace Vell::Debugging::Menu
