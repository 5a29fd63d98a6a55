#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "debugmenu/model/path_string.h"

namespace Vell::Debugging::Menu {

// Called when a command has finished.
using DebugCommandCallback = std::function<void()>;

// What a view hands to a handler.
class IDebugCommand {
 public:
  virtual ~IDebugCommand() = default;
};

class SimpleActionCommand final : public IDebugCommand {
 public:
  static const SimpleActionCommand& Default();

 private:
  SimpleActionCommand() = default;
};

template <class T>
class GenericParamActionCommand : public IDebugCommand {
 public:
  explicit GenericParamActionCommand(T value) : _value(std::move(value)) {}

  const T& Value() const { return _value; }

 private:
  T _value;
};

// Runs an entry's action. An error from the action reaches the caller.
class IDebugCommandHandler {
 public:
  virtual ~IDebugCommandHandler() = default;

  // An asynchronous action gets a callback that does nothing.
  void Handle(const IDebugCommand& command) {
    Handle(command, [] {});
  }

  virtual void Handle(const IDebugCommand& command, const DebugCommandCallback& onComplete) = 0;
};

// Ignores the command. Without an action it does nothing.
class SimpleActionCommandHandler final : public IDebugCommandHandler {
 public:
  using Action = std::function<void()>;
  using AsyncAction = std::function<void(DebugCommandCallback)>;

  explicit SimpleActionCommandHandler(Action action) : _action(std::move(action)) {}
  explicit SimpleActionCommandHandler(AsyncAction action) : _action(std::move(action)) {}

  using IDebugCommandHandler::Handle;
  void Handle(const IDebugCommand& command, const DebugCommandCallback& onComplete) override;

 private:
  // Kept in the form it came in: wrapping the one in the other would take an allocation for each
  // entry.
  std::variant<Action, AsyncAction> _action;
};

// Raises std::bad_cast for a command that does not carry a T. Without an action it does nothing.
template <class T>
class GenericParamActionCommandHandler final : public IDebugCommandHandler {
 public:
  using Action = std::function<void(T)>;
  using AsyncAction = std::function<void(T, DebugCommandCallback)>;

  explicit GenericParamActionCommandHandler(Action action) {
    if (!action) return;
    _action = [action = std::move(action)](T value, const DebugCommandCallback& onComplete) {
      action(std::move(value));
      if (onComplete) onComplete();
    };
  }
  explicit GenericParamActionCommandHandler(AsyncAction action) : _action(std::move(action)) {}

  using IDebugCommandHandler::Handle;
  void Handle(const IDebugCommand& command, const DebugCommandCallback& onComplete) override {
    const auto& typed = dynamic_cast<const GenericParamActionCommand<T>&>(command);
    if (_action) _action(typed.Value(), onComplete);
  }

 private:
  AsyncAction _action;
};

// Passes each command on while the owner lives. After that it only says on the console that the
// entry at the path has outlived its owner.
class OwnedCommandHandler final : public IDebugCommandHandler {
 public:
  OwnedCommandHandler(std::shared_ptr<IDebugCommandHandler> commandHandler,
                      std::weak_ptr<const void> owner, PathString path)
      : _commandHandler(std::move(commandHandler)),
        _owner(std::move(owner)),
        _path(std::move(path)) {}

  using IDebugCommandHandler::Handle;
  void Handle(const IDebugCommand& command, const DebugCommandCallback& onComplete) override;

 private:
  std::shared_ptr<IDebugCommandHandler> _commandHandler;
  std::weak_ptr<const void> _owner;
  PathString _path;
};

// Reports each command after the wrapped handler has had it. The action may destroy the decorator.
class RecentlyUsedCommandHandlerDecorator final : public IDebugCommandHandler {
 public:
  using RegisterCallback = std::function<void(
      const PathString&, const std::shared_ptr<IDebugCommandHandler>&, const IDebugCommand&)>;

  RecentlyUsedCommandHandlerDecorator(std::shared_ptr<IDebugCommandHandler> commandHandler,
                                      PathString path, RegisterCallback registerCallback = {});

  using IDebugCommandHandler::Handle;
  void Handle(const IDebugCommand& command, const DebugCommandCallback& onComplete) override;

 private:
  RegisterCallback _registerCallback;
  std::shared_ptr<IDebugCommandHandler> _commandHandler;
  PathString _path;
};

}  // namespace Vell::Debugging::Menu
