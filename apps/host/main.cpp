/*
 * Reads the command line, starts the engine on the two given folders, and runs frames until the
 * application quits or the headless user meets a dialog that it may not press. Run owns the
 * window, the engine's lifetime and the boot scene, RunFrames paces the frames, and main turns the
 * outcome into the exit code. A user exists only in a headless run, so its presence also selects
 * the shorter frame time.
 */
#include <CLI/CLI.hpp>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include "boot/review/google_play_in_app_review.h"
#include "boot/tidwell_entry_point.h"
#include "headless_user.h"
#include "platform/base/files.h"
#include "platform/base/scope_exit.h"
#include "platform/engine/application.h"
#include "platform/engine/application_layer.h"
#include "platform/engine/main_thread.h"
#include "platform/gui/window.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

enum ExitCode { GameQuit = 0, Failed = 1, BadArguments = 2 };

constexpr Clock::duration WindowFrameTime = 16'667us;
constexpr Clock::duration HeadlessFrameTime = 1ms;

struct Arguments {
  std::string App;
  std::string Data;
  bool IsHeadless = false;
  bool Draws = false;
  int Retries = 0;
  std::string Screenshot;
};

void Declare(CLI::App& cli, Arguments& arguments) {
  // New options copy these defaults as they are added, so this has to come before the first of
  // them. An option given twice then takes its last value instead of being an error.
  cli.option_defaults()->take_last();
  cli.add_option("--app", arguments.App, "The read-only streaming-assets folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  cli.add_option("--data", arguments.Data, "The persistent folder")->required();
  cli.add_flag("--headless", arguments.IsHeadless,
               "Print status lines and dialogs, with no window");
  cli.add_flag("--draw", arguments.Draws,
               "Headless: draw every frame all the same, as a device would, to no display");
  cli.add_option("--retries", arguments.Retries, "Headless: how often to press a dialog's button")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", arguments.Screenshot, "Write the last frame to this file as PNG");
}

// A desktop has no store, so every request for a review is answered with a no.
void DeclineStoreReviews() {
  using Review = Vell::Ombra::InAppReview::GooglePlayInAppReview;
  Engine::ApplicationLayer::RegisterStatic(Review::ReviewClass, Review::RequestMethod, [](auto) {
    Engine::ApplicationLayer::SendMessage(Review::ListenerNode, Review::AnswerMethod, "False");
  });
}

ExitCode RunFrames(Engine::Window& window, std::optional<HeadlessUser>& user) {
  const Clock::duration frameTime = user ? HeadlessFrameTime : WindowFrameTime;
  for (Clock::time_point previous = Clock::now(); !Engine::Application::IsQuitting();) {
    const Clock::time_point now = Clock::now();
    // The exchange hands back the time of the frame before and stores this one's, so the step is
    // real elapsed time, not the nominal frame time. The first frame gets a step close to zero.
    window.RunFrame(std::chrono::duration<float>(now - std::exchange(previous, now)).count());
    // The user looks after the frame, when the dialog's state is current, and a refusal ends the
    // run as Failed at once, whether or not the application is quitting.
    if (user && !user->Look()) return Failed;
    // Completions that other threads post are served as they come, not at the next frame.
    Engine::ServePostedCallbacksUntil(now + frameTime);
  }
  return Engine::Application::HasGivenUp() ? Failed : GameQuit;
}

ExitCode Run(const Arguments& arguments) {
  Engine::Window window(
      {.Title = "Tidewell", .IsHeadless = arguments.IsHeadless, .DrawsHeadless = arguments.Draws});
  Engine::Application::Start({.StreamingAssetsPath = arguments.App,
                              .PersistentDataPath = arguments.Data,
                              .IsEditor = true,
                              .IsHeadless = arguments.IsHeadless});
  // Locals are destroyed in reverse, so the user, with its subscription, and the scene handle go
  // before the shutdown, and the window goes after it. The guard also covers an exception from any
  // step below.
  const Base::ScopeExit shutdown(&Engine::Application::Shutdown);
  DeclineStoreReviews();

  const auto bootScene = Engine::SceneNode::Create("LoadingScreen");
  const LoadingScreen screen = LoadingScreen::Build(*bootScene);
  std::optional<HeadlessUser> user;
  if (arguments.IsHeadless) user.emplace(screen, arguments.Retries);
  bootScene->AddComponent<TidwellEntryPoint>(screen);

  const ExitCode exitCode = RunFrames(window, user);
  // The capture needs the window and runs before the shutdown guard fires. It is taken after a
  // failed run too, so the picture can show the dialog that ended it.
  if (!arguments.Screenshot.empty()) {
    Base::ReplaceFile(arguments.Screenshot, window.Capture()->ToPng());
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) try {
  CLI::App cli("Boots a Tidewell game.", "tidewell");
  Arguments arguments;
  Declare(cli, arguments);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError, but exit returns 0 for it, so it counts as
    // success. Real mistakes give 2, apart from the 1 of a failed run.
    return cli.exit(error) == 0 ? GameQuit : BadArguments;
  }
  return Run(arguments);
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return Failed;
}
