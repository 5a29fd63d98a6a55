// The guide's lantern: a module that logs, takes a setting from its scene, gets a picture and a
// JSON asset, has two debug-menu entries and flickers every frame. It takes the place of the
// sample's main module, and its scene that of the sample's.

#include <cmath>
#include <exception>
#include <numbers>

#include "content/asset_system.h"
#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/model/debug_menu.h"
#include "logging/api/vell_log.h"
#include "platform/base/json.h"
#include "platform/engine/application.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/node_template.h"
#include "platform/engine/scene_node.h"
#include "platform/gui/widgets.h"
#include "platform/reflection/describe.h"

namespace Guide {

using namespace Sample::Assets;
using Option = Vell::Debugging::Menu::DebugMenuCommandOption;

// On the root of the scene "Boot". Its child "Flame" shows the asset "lantern", in the colour that
// the asset "flame" gives.
class Lantern final : public Engine::Component {
 public:
  // The scene's {"Type": "Guide.Lantern", "Flicker": 3} reaches the lantern that runs.
  void ReadSettings(const Engine::ComponentSettings& settings) override {
    settings.Read("Flicker", _flicker);
  }

 private:
  void OnCreate() override {
    VELL_LOG_INFO("The lantern hangs on {Node}, flickering {Flicker} times a second", Node().Name(),
                  _flicker);
    VELL_DEBUG_MENU(RegisterOption<int>(
        "Lantern/Brightness", [this](int percent) { _brightness = percent / 100.0f; },
        {Option::Min(0), Option::Max(100), Option::DefaultValue(100),
         Option::Owner(weak_from_this())}));
    VELL_DEBUG_MENU(RegisterOption("Lantern/Snuff", [this] { _isLit = false; },
                                   {Option::Owner(weak_from_this())}));
    VELL_DEBUG_MENU_CREATE();
  }

  void OnStart() override { StartRoutine(Light()); }

  Engine::Routine Light() {
    try {
      co_await Sample::StartAssetSystem();
      const auto request = AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>("lantern");
      request->AddAsset("flame");
      _glass = co_await Sample::Get(request);
      // A bytes asset arrives as a TextAsset. This one is JSON: {"R": 1, "G": 0.8, "B": 0.4}.
      // GetResource raises an error that names the key and both types, where GetFirst and
      // Resource<T>() would give null.
      const auto flame = _glass.GetResource<Engine::TextAsset>("flame");
      Base::ReadJson(Base::ParseJson(flame->Bytes()), _colour);
      Flame().SetPicture(_glass.GetResource<Engine::Texture>("lantern"));
    } catch (const std::exception& error) {
      VELL_LOG_ERROR(error, "The lantern has no glass");
      co_return;
    }
    VELL_LOG_INFO("The lantern is lit after {Frames} frames", Engine::Time::FrameCount());
    if (Engine::Application::IsHeadless()) Engine::Application::Quit();
  }

  void OnUpdate() override {
    _seconds += Engine::Time::DeltaTime();
    const float wave = std::sin(2 * std::numbers::pi_v<float> * _flicker * _seconds);
    const float glow = _isLit ? _brightness * (0.8f + 0.2f * wave) : 0;
    Flame().SetTint({glow * _colour.R, glow * _colour.G, glow * _colour.B});
  }

  // What it registered and what it got go with it.
  void OnDestroy() override {
    VELL_DEBUG_MENU(UnregisterAllOptionsAt("Lantern"));
    _glass.ReleaseAll();
  }

  Engine::Image& Flame() const { return *Node().Find("Flame")->GetComponent<Engine::Image>(); }

  ResourceCollection _glass;
  float _flicker = 2;
  Engine::Color _colour;
  float _brightness = 1;
  bool _isLit = true;
  float _seconds = 0;
};

TIDEWELL_DESCRIBE(Lantern).Extends<Engine::Component>();  // {"Type": "Guide.Lantern"} in a scene

}  // namespace Guide
