#include "debugmenu/model/debug_menu.h"

#include <algorithm>

#include "platform/base/immortal.h"

namespace Vell::Debugging::Menu {
namespace {

struct Events {
  DebugMenu::DebugOptionAdded Added;
  DebugMenu::DebugOptionRemoved Removed;
  DebugMenu::DebugOptionsChanged Changed;
};

Events& TheEvents() {
  static Base::Immortal<Events> events;
  return *events;
}

}  // namespace

DebugMenu& DebugMenu::Instance() {
  static Base::Immortal<DebugMenu> instance;
  return *instance;
}

DebugMenu::DebugOptionAdded& DebugMenu::OnDebugOptionAdded() { return TheEvents().Added; }

DebugMenu::DebugOptionRemoved& DebugMenu::OnDebugOptionRemoved() { return TheEvents().Removed; }

DebugMenu::DebugOptionsChanged& DebugMenu::OnDebugOptionsChanged() { return TheEvents().Changed; }

void DebugMenu::ClearEventListeners() { TheEvents() = {}; }

void DebugMenu::RegisterOption(const PathString& pathName,
                               SimpleActionCommandHandler::Action action,
                               DebugMenuCommandOptions options) {
  AddAction(pathName, DebugMenuCommandType::SimpleAction, std::nullopt,
            std::make_shared<SimpleActionCommandHandler>(std::move(action)), std::move(options));
}

void DebugMenu::RegisterAsyncOption(const PathString& pathName,
                                    SimpleActionCommandHandler::AsyncAction action,
                                    DebugMenuCommandOptions options) {
  AddAction(pathName, DebugMenuCommandType::SimpleAction, std::nullopt,
            std::make_shared<SimpleActionCommandHandler>(std::move(action)), std::move(options));
}

void DebugMenu::RegisterLabel(const PathString& pathName,
                              DebugOptionDynamicValueDelegate<std::string> valueProvider,
                              DebugMenuCommandOptions options) {
  options.insert(options.begin(), DebugMenuCommandOption::DynamicValue(std::move(valueProvider)));
  Add(std::make_shared<DebugMenuCommand>(pathName, DebugMenuCommandType::Label, nullptr,
                                         std::move(options)));
}

void DebugMenu::RegisterOptionAsToggleGroup(
    const PathString& pathName, std::function<void(std::string)> action,
    DebugOptionDynamicValueDelegate<std::string> valueProvider,
    std::vector<std::string> dataProvider, DebugMenuCommandOptions options) {
  options.insert(options.begin(), {DebugMenuCommandOption::DynamicValue(std::move(valueProvider)),
                                   DebugMenuCommandOption::DataProvider(std::move(dataProvider))});
  AddAction(pathName, DebugMenuCommandType::ToggleGroup, typeid(std::string),
            std::make_shared<GenericParamActionCommandHandler<std::string>>(std::move(action)),
            std::move(options));
}

void DebugMenu::UnregisterOption(PathString pathName) {
  if (TryRemove(pathName)) OnDebugOptionsChanged().Raise(_entries);
}

void DebugMenu::UnregisterAllOptionsAt(const PathString& pathName) {
  // Collected first, because a subscriber may change the entries.
  std::vector<PathString> paths;
  for (const auto& [path, command] : _entries) {
    if (path.StringValue().starts_with(pathName.StringValue())) paths.push_back(path);
  }
  for (const PathString& path : paths) TryRemove(path);
  if (!paths.empty()) OnDebugOptionsChanged().Raise(_entries);
}

void DebugMenu::SetSortOrder(const PathString& path, int sortOrder) {
  _pathMetaDataRegistry.AddSortOrder(path, sortOrder);
}

DebugMenuCommandPtr DebugMenu::GetDebugMenuCommand(const PathString& pathName) const {
  const auto found = _entries.find(pathName);
  return found == _entries.end() ? nullptr : found->second;
}

void DebugMenu::AddAction(const PathString& path, DebugMenuCommandType type,
                          std::optional<std::type_index> paramType,
                          std::shared_ptr<IDebugCommandHandler> handler,
                          DebugMenuCommandOptions options) {
  const auto owner =
      std::ranges::find(options, DebugMenuCommandOptionType::Owner, &DebugMenuCommandOption::Type);
  if (owner != options.end()) {
    handler = std::make_shared<OwnedCommandHandler>(
        std::move(handler), std::any_cast<std::weak_ptr<const void>>(owner->Value()), path);
  }
  Add(std::make_shared<DebugMenuCommand>(
      path, type, paramType,
      std::make_shared<RecentlyUsedCommandHandlerDecorator>(std::move(handler), path),
      std::move(options)));
}

// Here and below, the old entry is let go last: what its action owns may call the registry as it
// is destroyed.
void DebugMenu::Add(const DebugMenuCommandPtr& command) {
  const DebugMenuCommandPtr replaced = std::exchange(_entries[command->Path()], command);
  OnDebugOptionAdded().Raise(command->Path(), command);
  OnDebugOptionsChanged().Raise(_entries);
}

bool DebugMenu::TryRemove(const PathString& path) {
  const DebugMenuCommandPtr removed = GetDebugMenuCommand(path);
  if (!removed) return false;
  _entries.erase(path);
  OnDebugOptionRemoved().Raise(path);
  return true;
}

}  // namespace Vell::Debugging::Menu
