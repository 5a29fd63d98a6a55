#pragma once

#include <filesystem>
#include <functional>

#include "platform/engine/geometry.h"
#include "platform/gui/window.h"
#include "support/temp_dir.h"

namespace Testing {

// The running engine behind a headless window, with empty application and data folders.
class TestApp {
 public:
  static constexpr float FrameTime = 1.0f / 60;

  TestApp();

  // Starts on the given folders instead.
  TestApp(std::filesystem::path appDir, std::filesystem::path dataDir);

  // Starts with a window of its own kind, such as one that draws every frame.
  explicit TestApp(const Engine::WindowOptions& window);
  ~TestApp();

  const std::filesystem::path& AppDir() const { return _appDir; }
  const std::filesystem::path& DataDir() const { return _dataDir; }
  Engine::Window& Window() { return _window; }

  void Step(int frames = 1, float deltaTime = FrameTime);

  // Runs frames until the condition holds. Gives up with an error after two minutes.
  void StepUntil(const std::function<bool()>& condition);

  // Clicks at a screen position through the system's event queue, and runs the frames that it
  // takes.
  void Click(Engine::Vector2 position);

  // Gives the window another size in pixels, as a user or a turn of the device does, and runs a
  // frame.
  void Resize(int width, int height);

 private:
  void Start();

  TempDir _folder;
  std::filesystem::path _appDir = _folder / "app";
  std::filesystem::path _dataDir = _folder / "data";
  Engine::Window _window;
};

}  // namespace Testing
