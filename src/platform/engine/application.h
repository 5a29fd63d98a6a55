#pragma once

#include <filesystem>

#include "platform/base/event.h"
#include "platform/base/macros.h"

// Has a function run once when the application starts, before the first scene.
#define TIDEWELL_ON_STARTUP(function) \
  TIDEWELL_AT_LOAD = (::Engine::Application::AddStartupHook(function), 0)

namespace Engine {

// What the host tells the engine about its surroundings.
struct ApplicationOptions {
  std::filesystem::path StreamingAssetsPath;  // Read-only; ships with the application.
  std::filesystem::path PersistentDataPath;   // Writable; kept from one start to the next.
  bool IsEditor = false;
  bool IsHeadless = false;
};

// The process as a whole. Main thread only.
class Application {
 public:
  // Loads the preferences and runs the start-up hooks. Call it once, before the first frame.
  static void Start(ApplicationOptions options);

  // Destroys every scene node and waits until all that was stored is on the disk. It throws
  // nothing: an error on the way is reported on the console and the rest goes on.
  static void Shutdown();

  // A hook that is added after the start, as a loaded module's is, runs in the next frame.
  static void AddStartupHook(void (*hook)());

  // Both are absolute.
  static const std::filesystem::path& StreamingAssetsPath();
  static const std::filesystem::path& PersistentDataPath();

  static bool IsEditor();
  static bool IsHeadless();

  // Asks the host to stop after this frame.
  static void Quit();
  static bool IsQuitting();

  // The same for a game that cannot go on. The host then reports a failure.
  static void GiveUp();
  static bool HasGivenUp();

  // For the host: tells every running component. A pause also waits for the preferences to be
  // stored, since the system may end a paused process without notice.
  static void SetPaused(bool paused);

  // Raised by the host when the system is short of memory.
  static Base::Event<>& LowMemory();
};

}  // namespace Engine
