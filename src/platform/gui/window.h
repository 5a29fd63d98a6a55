#pragma once

#include <memory>
#include <string>

#include "platform/engine/object.h"

namespace Engine {

struct WindowOptions {
  std::string Title;
  int Width = 540;
  int Height = 960;
  // Needs no display, and draws only when a picture is asked for.
  bool IsHeadless = false;
  // Headless, draws every frame all the same, into memory, so that a frame costs what it would on a
  // device.
  bool DrawsHeadless = false;
};

// The application's one window: the source of input, and where the user interface is drawn. Main
// thread only.
class Window {
 public:
  // Raises an ApplicationError when the window cannot be opened.
  explicit Window(const WindowOptions& options);
  ~Window();

  // Passes on the system's events, steps the frame loop and shows the result. An error raised
  // while drawing is reported on the console, and the frames go on.
  void RunFrame(float deltaTime);

  // The picture of the last frame.
  std::shared_ptr<Texture> Capture();

 private:
  struct Backend;

  void Draw();

  std::unique_ptr<Backend> _backend;
  bool _isHeadless;
  bool _drawsEveryFrame;
};

}  // namespace Engine
