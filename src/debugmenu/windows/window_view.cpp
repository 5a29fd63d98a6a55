/*
 * Shows one folder or command of the debug menu as a window and follows its view model. A change
 * of path rebuilds the entries at once, whereas a rebuild of the menu only sets a flag that is met
 * before the next layout. Each entry pairs a drawable view with a weak reference to what it was
 * made from, so that it can be passed over once that is gone. Actions handed to the views reach
 * the model and the commands through weak references, looking a command up again by path if need
 * be. The view also steers its backing and a single subwindow, which close along with it.
 */
#include "debugmenu/windows/window_view.h"

#include <utility>

#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/windows/command_views.h"
#include "debugmenu/windows/recent_path_window.h"
#include "debugmenu/windows/skins.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/engine/console.h"
#include "platform/gui/gui.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

using Engine::Gui;

constexpr Engine::Color Red = {1, 0, 0, 1};
constexpr Engine::Color White = {1, 1, 1, 1};

// Counts up from 10000, so that a new view does not take the id of an earlier one.
int NextWindowId() {
  static int windowId = 10000;
  return windowId++;
}

Engine::Rect OrDefault(Engine::Rect position) {
  // One side above 0 is enough to count as a size. A rectangle at 5, 5 with no size is replaced as
  // a whole, its position included.
  const bool hasSize = position.Width * position.Width + position.Height * position.Height > 0;
  return hasSize ? position : DebugMenuSystem::Config().DefaultPosition;
}

void Close(DebugMenuViewModel& model) {
  model.SetIsOpen(false);
  model.ResetToRoot();
}

// The actions below live on in the recent list, so they keep neither window nor command alive.

std::function<void()> GoTo(std::weak_ptr<DebugMenuViewModel> weakModel, PathString path) {
  return [weakModel = std::move(weakModel), path = std::move(path)] {
    if (const auto model = weakModel.lock()) model->SetCurrentPath(path);
  };
}

// What an unregistered action refers to may be gone. Its successor at the path runs in its place,
// provided that it takes the same kind of value.
RunCommand Run(const DebugMenuCommandPtr& entry, std::weak_ptr<DebugMenuViewModel> modelToClose) {
  // Path and type are copied because the entry may no longer exist to be asked when the action
  // runs.
  return [original = std::weak_ptr(entry), path = entry->Path(), paramType = entry->ParamType(),
          modelToClose = std::move(modelToClose)](const IDebugCommand& command) {
    DebugMenuCommandPtr current = original.lock();
    if (!current) current = DebugMenu::Instance().GetDebugMenuCommand(path);
    // The command was built for the original type, so if an entry for an int has been replaced by
    // one for a float, nothing runs.
    if (!current || !current->CommandHandler() || current->ParamType() != paramType) return;
    current->CommandHandler()->Handle(command);
    // Comes after the handler, so a handler that throws leaves the window open. The model is null
    // when the window is not to close on an action.
    if (const auto model = modelToClose.lock()) Close(*model);
  };
}

}  // namespace

// The subscriptions are made from the _viewModel member, since the parameter has been moved from
// by then. The title starts empty and is set by CreateOptions.
ImGuiDebugWindowView::ImGuiDebugWindowView(std::shared_ptr<DebugMenuViewModel> viewModel,
                                           DebugWindowOptions options, WindowBacking backing,
                                           Engine::Rect position)
    : ImGuiDebugWindowBase(NextWindowId(), "", OrDefault(position), options),
      _viewModel(std::move(viewModel)),
      _debugMenuPathNodeSorter(DebugMenu::Instance().PathMetaDataProvider()),
      _backing(std::move(backing)),
      _pathChanged(_viewModel->OnCurrentPathChanged().Subscribe(
          [this](const PathString& path) { CreateOptions(path); })),
      _rebuilt(_viewModel->OnRebuild().Subscribe([this] { _rebuildNeeded = true; })),
      _openStatusChanged(_viewModel->OnOpenStatusChanged().Subscribe(
          [this](bool isOpen) { OpenStatusChanged(isOpen); })) {
  // The handlers deal with later changes, so the present state and path are applied by hand.
  _backing.SetActive(_viewModel->IsOpen());
  CreateOptions(_viewModel->CurrentPath());
}

void ImGuiDebugWindowView::Destroy() {
  CloseSubwindow();
  _backing.Dispose();
}

void ImGuiDebugWindowView::OnBeforeDrawWindow() {
  // The flag is cleared before the entries are made, so a rebuild signalled meanwhile is kept for
  // the next frame. Several signals between two frames cost one pass.
  if (std::exchange(_rebuildNeeded, false)) CreateOptions(_viewModel->CurrentPath());
  if (_markForRemoval) Gui::SetTint(Red);
}

void ImGuiDebugWindowView::OnAfterDrawWindow() {
  if (_markForRemoval) Gui::SetTint(White);
  // Done after the layout and any resizing, so that the backing matches where the window now is.
  _backing.Cover(Bounds());
}

void ImGuiDebugWindowView::BeforeDrawHeader() {
  const DebugConfig& config = DebugMenuSystem::Config();
  const Engine::GuiStyle style = config.IconButtonSkin();
  if (!_viewModel->CanGoBack()) {
    // A box stands in for the button, so the rest of the header keeps its place when there is
    // nothing to go back to.
    Gui::Box({"<"}, style, config.DisabledBoxColor);
  } else if (Gui::Button({"<"}, style)) {
    _viewModel->GoBack();
  }
  if (Gui::Button({"R"}, style)) {
    // The old subwindow is closed before it is replaced, so that two are not open at once. The
    // call to shared_from_this needs the view to be owned by a shared_ptr, as the factory makes
    // it.
    CloseSubwindow();
    _activeSubwindow = std::make_shared<ImGuiRecentPathWindow>(shared_from_this());
  }
}

void ImGuiDebugWindowView::DrawContents() {
  DrawPathRow();
  // This copy keeps the list alive while it is walked. A pressed entry may change the path, upon
  // which CreateOptions puts a new list in _options; without the copy, the entry being drawn would
  // be destroyed under its own feet.
  const std::shared_ptr<const Entries> entries = _options;
  if (entries->empty()) {
    Gui::Label("Unavailable");
    return;
  }
  const Engine::GuiScrollView view(ResizeCornerSize());
  // Only the entries that show are drawn: a folder may hold thousands.
  Engine::GuiList list;
  list.DrawEach(
      *entries, [](const Entry& entry) { return &entry.Extent; },
      [](const Entry& entry) {
        // An action further up may have unregistered it, along with what its label is read from.
        // It then takes no room, and the entries are made anew before the next frame.
        if (!entry.Source.expired()) DrawEntry(entry);
      });
}

// An entry that throws, say from its label, which is asked for in every frame, is reported with
// its path, and the entries after it are drawn all the same.
void ImGuiDebugWindowView::DrawEntry(const Entry& entry) {
  try {
    entry.View->Draw();
  } catch (...) {
    // Nothing about the failure is remembered, so the entry is tried again at its next draw.
    const std::exception_ptr error = std::current_exception();
    const std::string type = Base::TypeNameOf(error);
    Engine::Console::LogException(Base::Format(
        "The debug-menu entry \"{0}\" failed, and the window draws the others: {1}: {2}",
        entry.Path.StringValue(), type.empty() ? "an error of an unknown type" : type,
        Base::MessageOf(error)));
  }
}

void ImGuiDebugWindowView::CloseWindow() {
  Close(*_viewModel);
  CloseSubwindow();
}

void ImGuiDebugWindowView::OpenStatusChanged(bool isOpen) {
  // A closed window must also switch off its backing, which would otherwise go on taking presses
  // over an empty area.
  _backing.SetActive(isOpen);
  isOpen ? RequestFocus() : CloseSubwindow();
}

void ImGuiDebugWindowView::CloseSubwindow() {
  // The local pointer holds the subwindow until its Close returns, even though this view lets go
  // of it meanwhile.
  if (const auto subwindow = ActiveSubwindow()) subwindow->Close();
}

void ImGuiDebugWindowView::DrawPathRow() const {
  const Engine::GuiRow row;
  Gui::Space(DebugMenuSystem::Config().CloseButtonWidth);
  Gui::Label(_path, ImGuiDebugMenuSkins::Get().PathLabel);
}

void ImGuiDebugWindowView::CreateOptions(const PathString& path) {
  _path = path.StringValue();
  // A new list and not a cleared one, because DrawContents may still be walking the old. It is set
  // before the node is looked up, so a path without a node shows as unavailable.
  _options = std::make_shared<Entries>();
  const std::shared_ptr<DebugMenuNode> node = _viewModel->GetNode(path);
  if (!node) return;

  SetName(std::string(node->Name().empty() ? "Debug Menu" : node->Name()));
  // A path that leads to a command lists just that command.
  const auto listed =
      node->IsLeaf() ? std::vector{node} : _debugMenuPathNodeSorter.CreateSortedChildrenList(*node);
  for (const auto& item : listed) {
    Entry entry = {ResolveCommand(*item), item, item->Path()};
    // A folder is watched through its node, but a leaf through its command, which is what its view
    // reads from.
    if (item->IsLeaf()) entry.Source = item->Data();
    if (entry.View) _options->push_back(std::move(entry));
  }
}

// Gives a navigation button for a folder and a command view for a leaf. A leaf without a command
// gives null, which CreateOptions leaves out.
std::unique_ptr<IImGuiDrawable> ImGuiDebugWindowView::ResolveCommand(const DebugMenuNode& node) {
  const std::string name(node.Name());
  const PathString& path = node.Path();
  if (!node.IsLeaf()) {
    return std::make_unique<ImGuiDebugMenuNavigationButton>(
        name + " >", path, GoTo(_viewModel, path), GetStickyActionClicked(path));
  }
  if (!node.Data()) return nullptr;
  const auto modelToClose = Has(DebugWindowOptions::CloseOnAction) ? _viewModel : nullptr;
  return CreateCommandView(name, path, *node.Data(), Run(node.Data(), modelToClose),
                           GetStickyActionClicked(path),
                           Has(DebugWindowOptions::OptionsExpandedByDefault));
}

std::function<void()> ImGuiDebugWindowView::GetStickyActionClicked(const PathString& path) {
  if (!Has(DebugWindowOptions::AllowStickyCreation)) return nullptr;
  // Captures the window itself, unlike GoTo and Run, so this action must not outlive it.
  return [this, path] { _addStickyWindow.Raise(path); };
}

}  // namespace Vell::Debugging::Menu::ImGui
