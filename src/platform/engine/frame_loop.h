#pragma once

#include <cstdint>

#include "platform/base/event.h"

namespace Engine {

// Main thread only. The host steps it once a frame, and a test as it likes.
class FrameLoop {
 public:
  // Runs one frame: takes the waiting input, runs what other threads have posted, raises
  // BeforeUpdate, starts and updates the components, resumes the routines, runs the GUI callbacks
  // and carries out destruction. An error from any of these is reported, and the frame goes on.
  static void Step(float deltaTime);

  // For systems that need a turn in every frame and have no scene node.
  static Base::Event<>& BeforeUpdate();

  // For the immediate-mode GUI: whether the GUI callbacks are running, and the event that follows
  // the last of them.
  static bool IsDrawingGui();
  static Base::Event<>& AfterGui();
};

class Time {
 public:
  // The seconds that the current frame stands for.
  static float DeltaTime();

  // The number of frames begun.
  static std::uint64_t FrameCount();

  // Seconds by the clock since the process started. Safe from any thread.
  static double RealtimeSinceStartup();
};

}  // namespace Engine
