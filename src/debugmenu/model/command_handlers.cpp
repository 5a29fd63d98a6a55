#include "debugmenu/model/command_handlers.h"

#include "platform/base/format.h"
#include "platform/engine/console.h"

namespace Vell::Debugging::Menu {

const SimpleActionCommand& SimpleActionCommand::Default() {
  static const SimpleActionCommand command;
  return command;
}

void SimpleActionCommandHandler::Handle(const IDebugCommand&,
                                        const DebugCommandCallback& onComplete) {
  if (const AsyncAction* asyncAction = std::get_if<AsyncAction>(&_action)) {
    if (*asyncAction) (*asyncAction)(onComplete);
  } else if (const Action& action = std::get<Action>(_action)) {
    action();
    if (onComplete) onComplete();
  }
}

void OwnedCommandHandler::Handle(const IDebugCommand& command,
                                 const DebugCommandCallback& onComplete) {
  if (!_owner.expired()) return _commandHandler->Handle(command, onComplete);
  Engine::Console::LogWarning(
      Base::Format("The debug-menu entry \"{0}\" was pressed after its owner was gone, and did "
                   "nothing. Unregister it when its owner ends.",
                   _path.StringValue()));
}

RecentlyUsedCommandHandlerDecorator::RecentlyUsedCommandHandlerDecorator(
    std::shared_ptr<IDebugCommandHandler> commandHandler, PathString path,
    RegisterCallback registerCallback)
    : _registerCallback(std::move(registerCallback)),
      _commandHandler(std::move(commandHandler)),
      _path(std::move(path)) {}

void RecentlyUsedCommandHandlerDecorator::Handle(const IDebugCommand& command,
                                                 const DebugCommandCallback& onComplete) {
  // On a copy, because an action that unregisters its own entry destroys this one.
  const RecentlyUsedCommandHandlerDecorator self = *this;
  self._commandHandler->Handle(command, onComplete);
  if (self._registerCallback) self._registerCallback(self._path, self._commandHandler, command);
}

}  // namespace Vell::Debugging::Menu
