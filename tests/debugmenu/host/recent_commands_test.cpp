#include "debugmenu/menu_fixture.h"

namespace Vell::Debugging::Menu {
namespace {

class RecentCommands : public MenuTest {
 protected:
  void Record(const std::string& path) {
    DebugMenuSystem::AddRecentCommand(path, [this, path] { _ran = path; });
  }

  // Each entry's path, and that of the command which it runs.
  std::vector<std::string> Entries() {
    std::vector<std::string> lines;
    for (const RecentCommandEntry& entry : DebugMenuSystem::RecentCommandEntries()) {
      entry.CachedAction()();
      lines.push_back(entry.Path().ToString() + " runs " + _ran);
    }
    return lines;
  }

  std::string _ran;
};

TEST_F(RecentCommands, PathsThatLieOnEachOtherShareAnEntry) {
  for (const char* path : {"/A", "/B/D", "/A/X", "/B", "/A/Y", "/C/D/E"}) Record(path);
  DebugMenuSystem::AddRecentCommand("/A/X");
  Record("/");
  EXPECT_THAT(Entries(), ElementsAre("/A/X runs /A/X", "/B/D runs /B", "/A/Y runs /A/Y",
                                     "/C/D/E runs /C/D/E"));
  EXPECT_THAT(_console.Messages(Engine::LogType::Warning),
              ElementsAre("Tried to replace a path with an empty one. This shouldn't happen."));
}

TEST_F(RecentCommands, TheListHoldsOneMoreThanItsSize) {
  DebugMenuSystem::Config().RecentSize = 2;
  for (const char* path : {"/A", "/B", "/C", "/D"}) Record(path);
  EXPECT_THAT(Entries(), ElementsAre("/B runs /B", "/C runs /C", "/D runs /D"));
}

}  // namespace
}  // namespace Vell::Debugging::Menu
