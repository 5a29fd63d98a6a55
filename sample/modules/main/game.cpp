/*
 * Starts the game: it installs the services, shows the release, adds the harbour component and
 * then drives the state machine on each update. Once the harbour is ready and the frame rate has
 * been reported, a line on standard output says so, and a headless run quits.
 */
#include <iostream>
#include <memory>

#include "captions/captions.h"
#include "cheats/cheats.h"
#include "content/harbour.h"
#include "flow/game_flow.h"
#include "localization/localization.h"
#include "logging/api/vell_log.h"
#include "platform/engine/application.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/scene_node.h"
#include "platform/gui/widgets.h"
#include "platform/reflection/describe.h"
#include "telemetry/telemetry.h"

namespace Sample {

// The game itself. It sits on the root of the first scene, and starts everything else.
class Game final : public Engine::Component {
  void OnCreate() override {
    VELL_LOG_INFO("Starting release {Release}", SAMPLE_RELEASE);
    InstallLocalization();
    StartTelemetry();
    InstallCheats();
    Node().Find("Release")->GetComponent<Engine::Label>()->SetText(ReleaseCaption(SAMPLE_RELEASE));
    _harbour = Node().AddComponent<Harbour>();
  }

  void OnEnable() override { _flow.Enter(); }
  void OnUpdate() override { _flow.Update(Engine::Time::DeltaTime()); }
  void OnDisable() override { _flow.Exit(); }

  static void AnnounceReady() {
    // std::endl flushes the line, so it is out before Quit is called.
    std::cout << "sample game " << SAMPLE_RELEASE << " ready" << std::endl;
    if (Engine::Application::IsHeadless()) Engine::Application::Quit();
  }

  std::shared_ptr<Harbour> _harbour;
  // The condition reads _harbour without a null check, so OnCreate must have set it before the
  // flow first polls.
  GameFlow _flow{[this] { return _harbour->IsReady() && HasReportedFrameRate(); }, AnnounceReady};
};

TIDEWELL_DESCRIBE(Game).Extends<Engine::Component>();

}  // namespace Sample
