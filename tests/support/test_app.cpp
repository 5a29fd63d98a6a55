/*
 * Runs a real engine behind a headless window and moves it forward only as a test asks. Start
 * gives the engine its two folders once the window exists; Step runs frames, and StepUntil, Click
 * and Resize build on it.
 */
#include "support/test_app.h"

#include <SDL.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/base/files.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"

namespace Testing {

TestApp::TestApp() : TestApp(Engine::WindowOptions{.IsHeadless = true}) {}

TestApp::TestApp(std::filesystem::path appDir, std::filesystem::path dataDir)
    : _appDir(std::move(appDir)), _dataDir(std::move(dataDir)), _window({.IsHeadless = true}) {
  Start();
}

TestApp::TestApp(const Engine::WindowOptions& window) : _window(window) { Start(); }

// The body runs before the members are destroyed, so the window and the temporary folder outlive
// the engine.
TestApp::~TestApp() { Engine::Application::Shutdown(); }

void TestApp::Step(int frames, float deltaTime) {
  for (int i = 0; i < frames; ++i) _window.RunFrame(deltaTime);
}

void TestApp::StepUntil(const std::function<bool()>& condition) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 2min;
  // A condition that holds already runs no frame.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("The condition never held.");
    Step();
    // Leaves the processor to the threads that are being waited for.
    std::this_thread::sleep_for(100us);
  }
}

void TestApp::Click(Engine::Vector2 position) {
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(position.X);
    // SDL counts y from the top and the engine from the bottom: on a screen 600 high, y = 100
    // becomes 500.
    event.button.y = Engine::Screen::Height() - static_cast<int>(position.Y);
    SDL_PushEvent(&event);
  }
  Step(2);
}

void TestApp::Start() {
  Base::CreateDirectories(_appDir);
  Base::CreateDirectories(_dataDir);
  Engine::Application::Start({_appDir, _dataDir, /*IsEditor=*/true, /*IsHeadless=*/true});
}

void TestApp::Resize(int width, int height) {
  // The process has this one window, and SDL numbers its windows from 1.
  for (Uint32 id = 1; id <= 64; ++id) {
    // SDL gives null for a number without a window, so windows that earlier tests closed are
    // passed over.
    if (SDL_Window* window = SDL_GetWindowFromID(id)) {
      SDL_SetWindowSize(window, width, height);
      Step();
      return;
    }
  }
  throw std::runtime_error("There is no window.");
}

}  // namespace Testing
