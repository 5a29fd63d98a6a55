// Registering debug-menu entries and drawing the menu, and how that grows with their number.

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "comparison.h"
#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/host/debug_menu_view.h"
#include "debugmenu/model/debug_menu.h"
#include "platform/base/format.h"
#include "platform/engine/scene.h"
#include "support/gui_user.h"

// The menu has no peer. Each comparison holds a large registry against a small one.
namespace {

using namespace Vell::Debugging::Menu;

constexpr int Rounds = 15;
constexpr int ShownEntries = 20;
constexpr int FramesPerRound = 2000;

// A host that starts from an empty registry, and leaves one behind.
class Host {
 public:
  explicit Host(Testing::TestApp& app) : _app(app) { DebugMenuSystem::Create(); }

  ~Host() {
    DebugMenu::Instance().UnregisterAllOptionsAt("/");
    Node()->Destroy();
    _app.Step();
  }

  DebugMenuView& View() { return *Node()->GetComponent<DebugMenuView>(); }

 private:
  static std::shared_ptr<Engine::SceneNode> Node() {
    return Engine::Scene::FindNode("DebugMenuSystem");
  }

  Testing::TestApp& _app;
};

std::vector<std::string> Paths(int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    paths.push_back(Base::Format("More/Area {0}/Group {1}/Entry {2}", i % 13, i / 20, i));
  }
  return paths;
}

void Register(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) DebugMenu::Instance().RegisterOption(path, [] {});
}

// What the registry and its tree keep for each entry, beyond the caller's paths.
double KibibytesPerEntry(Testing::TestApp& app, int count) {
  const Host host(app);
  const std::vector<std::string> paths = Paths(count);
  const double before = static_cast<double>(::mallinfo2().uordblks);
  Register(paths);
  return (static_cast<double>(::mallinfo2().uordblks) - before) / 1024 / count;
}

double NanosecondsPerRegistration(Testing::TestApp& app, int count) {
  const Host host(app);
  const std::vector<std::string> paths = Paths(count);
  return Bench::Milliseconds([&] { Register(paths); }) * 1e6 / count;
}

// The root shows the entries, and one folder that holds all the others.
double MicrosecondsPerFrame(Testing::TestApp& app, int registered) {
  Host host(app);
  for (int i = 1; i < ShownEntries; ++i) Register({Base::Format("Entry {0}", i)});
  Register(Paths(registered - (ShownEntries - 1)));
  host.View().SetIsMainMenuOpen(true);
  Testing::GuiUser(app).Find("More >");
  return Bench::Milliseconds([&] { app.Step(FramesPerRound); }) * 1e3 / FramesPerRound;
}

// A folder of so many entries is open, of which about 28 fit in the window.
double MicrosecondsPerFrameInFolder(Testing::TestApp& app, int entries) {
  Host host(app);
  for (int i = 0; i < entries; ++i) Register({Base::Format("Folder/Entry {0}", i)});
  host.View().SetIsMainMenuOpen(true);
  Testing::GuiUser user(app);
  user.Click("Folder >");
  user.Find("Entry 0");
  return Bench::Milliseconds([&] { app.Step(FramesPerRound); }) * 1e3 / FramesPerRound;
}

}  // namespace

int main() {
  Testing::TestApp app;
  // So that all the entries find room in the window.
  DebugMenuSystem::SetDefaultConfig({.FixedButtonHeight = 14, .MainMenuBounds = {3, 3, 250, 400}});

  Bench::CheckScale(
      "menu-register", "ns", Rounds, [&] { return NanosecondsPerRegistration(app, 26'000); },
      [&] { return NanosecondsPerRegistration(app, 2'600); });
  std::fprintf(stderr, "menu-register: %.2f KiB of heap for each entry\n",
               KibibytesPerEntry(app, 26'000));
  Bench::CheckScale(
      "menu-frame", "us", Rounds, [&] { return MicrosecondsPerFrame(app, 2'600); },
      [&] { return MicrosecondsPerFrame(app, 26); });
  Bench::CheckScale(
      "menu-open-folder", "us", Rounds, [&] { return MicrosecondsPerFrameInFolder(app, 2'600); },
      [&] { return MicrosecondsPerFrameInFolder(app, 26); });
}
