/*
 * Connects the boot's state machine to the loading screen. OnCreate builds the chain of states,
 * enabling and disabling enter and leave it, and OnUpdate drives it and redraws the bar. The
 * states reach the screen only through the context methods that this component implements and
 * hands to them.
 */
#include "boot/tidwell_entry_point.h"

#include <utility>

#include "boot/states/app_settings_state.h"
#include "boot/states/content_states.h"
#include "boot/states/load_assembly_state.h"
#include "platform/base/format.h"
#include "platform/base/unicode.h"
#include "platform/engine/frame_loop.h"

void TidwellEntryPoint::SetTxtDownloadingAssets(std::string_view txt) {
  _screen.TxtDownloadingAssets->SetText(txt);
}

void TidwellEntryPoint::SetLoadingProgress(float currentPercent) {
  // Scales the boot's fraction to its share of the bar: 0.5 shows as 43.00%, and fills 430 of a
  // container 1000 wide.
  _screen.FillText->SetText(Base::Format("{0:0.00}%", TidewellLoadingProgress * currentPercent));
  const float containerWidth = _screen.ContainerRectTransform->Bounds().Width;
  _screen.FillImage->Layout().SizeDelta.X =
      containerWidth * currentPercent * TidewellLoadingProgress / 100;
}

void TidwellEntryPoint::DisplayConfirmDialog(std::string_view message,
                                             std::function<void()> buttonCallback) {
  _screen.DialogRoot->SetActive(true);
  _screen.DialogMessage->SetText(Base::EscapeControls(message, "\n"));
  // Without this, the button would also run the callbacks of earlier messages.
  _screen.DialogConfirm->OnClick().Clear();
  _screen.DialogConfirm->OnClick().Subscribe(std::move(buttonCallback));
}

Engine::RoutineHandle TidwellEntryPoint::CustomStartCoroutine(Engine::Routine routine) {
  return StartRoutine(std::move(routine));
}

void TidwellEntryPoint::OnCreate() {
  _stateMachine.AddChild(std::make_shared<AppSettingsState>(*this));
  _stateMachine.AddChild(std::make_shared<InitializeVantoryState>(*this));
  _stateMachine.AddChild(std::make_shared<CheckForCatalogUpdatesState>(*this));
  _stateMachine.AddChild(std::make_shared<DownLoadAssemblyState>(*this));
  _stateMachine.AddChild(std::make_shared<LoadAssemblyState>(*this));
  _stateMachine.AddChild(std::make_shared<LoadBootSceneState>(*this));
  // Must follow the last AddChild, as OnUpdate divides by this sum. Here it is 2 + 14 + 10 + 30 +
  // 10 + 5 = 71.
  _weighting = _stateMachine.GetWeight();
  SetLoadingProgress(0);
}

void TidwellEntryPoint::OnUpdate() {
  _stateMachine.Update(Engine::Time::DeltaTime());
  // Read after the update, so that the bar shows this frame's progress. With the first three
  // states done and the fourth at 15, 41 / 71 shows as 49.66%.
  SetLoadingProgress(_stateMachine.GetProgress() / _weighting);
}
