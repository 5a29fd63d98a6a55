#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "debugmenu/model/debug_menu_command.h"
#include "debugmenu/model/path_meta_data.h"
#include "platform/base/event.h"
#include "platform/base/ordered_map.h"

// Makes a call on the registry, in code that is built with VELL_DEBUGMENU_CORE. In any other code
// the call is gone, and so are its arguments:
//
//   VELL_DEBUG_MENU(RegisterOption<int>("Cheats/Gold", SetGold, {DebugMenuCommandOption::Min(0)}));
#ifdef VELL_DEBUGMENU_CORE
#define VELL_DEBUG_MENU(...) ::Vell::Debugging::Menu::DebugMenu::Instance().__VA_ARGS__
#else
#define VELL_DEBUG_MENU(...) \
  (false ? ::Vell::Debugging::Menu::DebugMenu::Instance().__VA_ARGS__ : void())
#endif

namespace Vell::Debugging::Menu {

// The registry of the menu's entries. Registering at a path that is taken replaces its entry. An
// error from a subscriber reaches the caller. Main thread only.
class DebugMenu {
 public:
  using EntryMap = Base::OrderedMap<PathString, DebugMenuCommandPtr>;
  using DebugOptionAdded = Base::Event<const PathString&, const DebugMenuCommandPtr&>;
  using DebugOptionRemoved = Base::Event<const PathString&>;
  using DebugOptionsChanged = Base::Event<const EntryMap&>;

  static constexpr std::string_view EnabledConditional = "VELL_DEBUGMENU_CORE";

  // The registry that the windows show.
  static DebugMenu& Instance();

  // All registries share the events. Each is raised after the change, and the third one last.
  static DebugOptionAdded& OnDebugOptionAdded();
  static DebugOptionRemoved& OnDebugOptionRemoved();
  static DebugOptionsChanged& OnDebugOptionsChanged();
  static void ClearEventListeners();

  DebugMenu() { _entries.reserve(ExpectedEntries); }

  // A button.
  void RegisterOption(const PathString& pathName, SimpleActionCommandHandler::Action action,
                      DebugMenuCommandOptions options = {});

  // An editor for a value. The windows have one for int, float, bool and std::string.
  template <class T>
  void RegisterOption(const PathString& pathName,
                      typename GenericParamActionCommandHandler<T>::Action action,
                      DebugMenuCommandOptions options = {}) {
    AddAction(pathName, DebugMenuCommandType::ParamAction, typeid(T),
              std::make_shared<GenericParamActionCommandHandler<T>>(std::move(action)),
              std::move(options));
  }

  // The same two, for an action that calls back when it has finished.
  void RegisterAsyncOption(const PathString& pathName,
                           SimpleActionCommandHandler::AsyncAction action,
                           DebugMenuCommandOptions options = {});

  template <class T>
  void RegisterAsyncOption(const PathString& pathName,
                           typename GenericParamActionCommandHandler<T>::AsyncAction action,
                           DebugMenuCommandOptions options = {}) {
    AddAction(pathName, DebugMenuCommandType::ParamAction, typeid(T),
              std::make_shared<GenericParamActionCommandHandler<T>>(std::move(action)),
              std::move(options));
  }

  // Text that is read again and again while it shows.
  void RegisterLabel(const PathString& pathName,
                     DebugOptionDynamicValueDelegate<std::string> valueProvider,
                     DebugMenuCommandOptions options = {});

  // A button for each choice. `valueProvider` names the current one.
  void RegisterOptionAsToggleGroup(const PathString& pathName,
                                   std::function<void(std::string)> action,
                                   DebugOptionDynamicValueDelegate<std::string> valueProvider,
                                   std::vector<std::string> dataProvider,
                                   DebugMenuCommandOptions options = {});

  // Does nothing for a path that has no entry.
  void UnregisterOption(PathString pathName);

  // Goes by the text, not by components: "/A" also removes "/AB".
  void UnregisterAllOptionsAt(const PathString& pathName);

  // The lower the order, the earlier among its siblings; those without one have 10000. A window
  // that has already listed the path keeps its old order.
  void SetSortOrder(const PathString& path, int sortOrder);

  // Null when the path has no entry.
  DebugMenuCommandPtr GetDebugMenuCommand(const PathString& pathName) const;

  // In the order of registration.
  const EntryMap& Entries() const { return _entries; }

  const Menu::PathMetaDataProvider& PathMetaDataProvider() const { return _pathMetaDataRegistry; }

 private:
  static constexpr std::size_t ExpectedEntries = 2600;

  void AddAction(const PathString& path, DebugMenuCommandType type,
                 std::optional<std::type_index> paramType,
                 std::shared_ptr<IDebugCommandHandler> handler, DebugMenuCommandOptions options);
  void Add(const DebugMenuCommandPtr& command);
  bool TryRemove(const PathString& path);

  EntryMap _entries;
  PathMetaDataRegistry _pathMetaDataRegistry;
};

}  // namespace Vell::Debugging::Menu
