#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "boot/statemachine/abstract_state.h"
#include "platform/engine/routine.h"

// All that a boot state can do to the screen.
class ITidewellContext {
 public:
  // Sets the status line.
  virtual void SetTxtDownloadingAssets(std::string_view txt) = 0;

  // Shows a fraction, from 0 to 1, of the boot's share of the bar.
  virtual void SetLoadingProgress(float currentPercent) = 0;

  // Shows the dialog, in place of any that is showing. Its one button runs the callback.
  virtual void DisplayConfirmDialog(std::string_view message,
                                    std::function<void()> buttonCallback) = 0;

  virtual Engine::RoutineHandle CustomStartCoroutine(Engine::Routine routine) = 0;

 protected:
  ~ITidewellContext() = default;
};

// A step of the boot, whose progress runs from 0 to its weighting. Whatever it began ends when it
// is left: its routine stops, and the button of its dialog does nothing.
class TidewellState : public Orrin::AbstractState {
 public:
  // The context must outlive the state.
  explicit TidewellState(ITidewellContext& context) : _context(context) {}
  ~TidewellState() override { _routine.Stop(); }

  // Its share of the whole boot.
  virtual float Weighting() const = 0;

  float Progress() const { return _progress; }
  void SetProgress(float progress) { _progress = progress; }

  // These include every boot state below this one, active or not.
  float GetWeight() const;
  float GetProgress() const;

 protected:
  ITidewellContext& Context() const { return _context; }

  // Runs the state's work. There is one routine at a time.
  void Run(Engine::Routine routine);

  // Shows the dialog. Its button calls `retry`, provided that the state has not been left.
  void OfferRetry(std::string_view message, std::function<void()> retry);

  // Sets the full progress, and moves the boot on.
  void Complete();

  void OnExit() override;

 private:
  float Sum(float (TidewellState::*value)() const) const;

  ITidewellContext& _context;
  float _progress = 0;
  Engine::RoutineHandle _routine;
  // Stands for one stay in the state: it is replaced on leaving, which its watchers notice.
  std::shared_ptr<bool> _visit = std::make_shared<bool>();
};
