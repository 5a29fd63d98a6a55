#include "debugmenu/model/debug_menu_command.h"

#include <algorithm>
#include <utility>

namespace Vell::Debugging::Menu {

DebugMenuCommand::DebugMenuCommand(PathString path, DebugMenuCommandType type,
                                   std::shared_ptr<IDebugCommandHandler> handler,
                                   DebugMenuCommandOptions options)
    : DebugMenuCommand(std::move(path), type, std::nullopt, std::move(handler),
                       std::move(options)) {}

DebugMenuCommand::DebugMenuCommand(PathString path, DebugMenuCommandType type,
                                   std::optional<std::type_index> paramType,
                                   std::shared_ptr<IDebugCommandHandler> handler,
                                   DebugMenuCommandOptions options)
    : _path(std::move(path)),
      _type(type),
      _paramType(paramType),
      _handler(std::move(handler)),
      _options(std::move(options)) {}

const std::any& DebugMenuCommand::OptionValue(DebugMenuCommandOptionType type) const {
  static const std::any none;
  const auto found = std::ranges::find(_options, type, &DebugMenuCommandOption::Type);
  return found == _options.end() ? none : found->Value();
}

}  // namespace Vell::Debugging::Menu
