#include "debugmenu/menu_fixture.h"

#include "platform/engine/scene.h"
#include "platform/gui/widgets.h"

namespace Vell::Debugging::Menu {
namespace {

constexpr float Scale = 1.5f;

}  // namespace

void MenuTest::TearDown() {
  EXPECT_THAT(_console.Messages(Engine::LogType::Exception), ::testing::SizeIs(_expectedErrors));
}

void MenuTest::StartHost() {
  DebugMenuSystem::Create();
  _user.Look();
}

void MenuTest::OpenMenu() {
  StartHost();
  View().SetIsMainMenuOpen(true);
}

std::shared_ptr<Engine::SceneNode> MenuTest::HostNode() {
  return Engine::Scene::FindNode("DebugMenuSystem");
}

DebugMenuSystem& MenuTest::Host() { return *HostNode()->GetComponent<DebugMenuSystem>(); }

DebugMenuView& MenuTest::View() { return *HostNode()->GetComponent<DebugMenuView>(); }

Vector2 MenuTest::At(float x, float y) { return {x * Scale, Engine::Screen::Height() - y * Scale}; }

Rect MenuTest::Backing(std::string_view name) {
  const auto node = Engine::Scene::FindNode(name);
  if (!node) return {};
  const Rect pixels = node->GetComponent<Engine::Image>()->ScreenBounds();
  return {pixels.X / Scale, (Engine::Screen::Height() - pixels.Y - pixels.Height) / Scale,
          pixels.Width / Scale, pixels.Height / Scale};
}

}  // namespace Vell::Debugging::Menu

void Engine::PrintTo(const Rect& rect, std::ostream* out) {
  *out << rect.Width << 'x' << rect.Height << " at " << rect.X << ',' << rect.Y;
}
