/*
 * Runs each frame as one fixed sequence over the other engine systems and keeps the frame's time
 * and number for Time to report. Step stores both before it calls anything, so callbacks read the
 * values of the frame they run in. Input is taken ahead of the posted callbacks, which therefore
 * see this frame's state.
 */
#include "platform/engine/frame_loop.h"

#include <chrono>

#include "platform/base/immortal.h"
#include "platform/base/memory_reserve.h"
#include "platform/engine/console.h"
#include "platform/engine/input.h"
#include "platform/engine/life_cycle.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/routine.h"

namespace Engine {
namespace {

const auto StartTime = std::chrono::steady_clock::now();
float currentDeltaTime = 0;
std::uint64_t frameCount = 0;
bool isDrawingGui = false;

void DrawGui() {
  // Set around the component callbacks only, so handlers of AfterGui already see false.
  isDrawingGui = true;
  LifeCycle::Gui();
  isDrawingGui = false;
  ReportingErrors([] { FrameLoop::AfterGui().Raise(); });
}

}  // namespace

void FrameLoop::Step(float deltaTime) {
  currentDeltaTime = deltaTime;
  ++frameCount;

  Base::MemoryReserve::Refill();
  Input::BeginFrame();
  RunPostedCallbacks();
  ReportingErrors([] { BeforeUpdate().Raise(); });
  LifeCycle::Update();
  RoutineScheduler::ResumeAll();
  DrawGui();
  // Comes after the GUI, so what a callback of this frame dooms is finished off in the same frame.
  LifeCycle::FinishDestruction();
  Console::FlushRepeats();
}

Base::Event<>& FrameLoop::BeforeUpdate() {
  static Base::Immortal<Base::Event<>> event;
  return *event;
}

bool FrameLoop::IsDrawingGui() { return isDrawingGui; }

Base::Event<>& FrameLoop::AfterGui() {
  static Base::Immortal<Base::Event<>> event;
  return *event;
}

float Time::DeltaTime() { return currentDeltaTime; }

std::uint64_t Time::FrameCount() { return frameCount; }

double Time::RealtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - StartTime).count();
}

}  // namespace Engine
