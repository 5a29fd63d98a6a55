/*
 * Takes the boot through the content system: initialisation, catalog update, download of the game
 * logic and load of the first scene. Each state runs one coroutine that starts an operation, waits
 * for it, and either completes the state or offers a retry that begins a new coroutine. The
 * catalog and download states poll their operations to report progress, while the other two await
 * theirs and leave the bar to the creep in OnUpdate.
 */
#include "boot/states/content_states.h"

#include <cmath>
#include <string_view>

#include "boot/states/operation_failure.h"
#include "content/delivery/vantory.h"
#include "content/webqueue/vell_web_request_queue.h"
#include "platform/base/format.h"

using Vantory::ScopedHandle;

namespace {

constexpr int ParallelRequests = 16;
// The size query and the download must both use this key, or the size would not tell whether the
// download is needed.
constexpr std::string_view GameLogicKey = "Tidewell";
constexpr std::string_view FirstSceneKey = "Boot";
constexpr int FirstScenePriority = 100;

}  // namespace

void CreepingState::OnUpdate(float deltaTime) {
  if (Progress() >= Weighting()) return;
  _deltaTime += deltaTime;
  if (_deltaTime <= 1) return;
  _deltaTime -= 1;
  // A step covers a tenth of what is left, so the creep slows down and leaves the end to Complete.
  // With a weighting of 14, the first steps give 1.4 and then 2.66.
  SetProgress(Progress() + (Weighting() - Progress()) / 10);
  OnCrept();
}

void InitializeVantoryState::OnEnter() {
  Context().SetTxtDownloadingAssets("正在初始化……");
  // The queue gets its limit before the content system starts. A retry runs Initialize alone and
  // does not come back here.
  Vantory::VellWebRequestQueue::Init(ParallelRequests);
  Run(Initialize());
}

void InitializeVantoryState::OnCrept() {
  // The amount is worked out from the creeping progress: after the first step, 1.4 * 16 / 14 shows
  // as 1.6.
  Context().SetTxtDownloadingAssets(
      Base::Format("正在下载签名文件...总大小{0:0.0}/16.0MB", Progress() * 16 / Weighting()));
}

Engine::Routine InitializeVantoryState::Initialize() {
  const ScopedHandle initialization(Vantory::InitializeAsync());
  co_await *initialization;
  if (!initialization->Succeeded()) {
    co_return OfferRetry(ReportFailure("InitializeAsync", *initialization),
                         [this] { Run(Initialize()); });
  }
  Complete();
}

Engine::Routine CheckForCatalogUpdatesState::CheckAndUpdate() {
  const auto retry = [this] { Run(CheckAndUpdate()); };

  const ScopedHandle check(Vantory::CheckForCatalogUpdates());
  while (!check->IsDone()) {
    // The check fills the first half of the weighting of 10: at 50 percent, 2.5 is floored to 2.
    SetProgress(std::floor(check->PercentComplete() * 0.5f * Weighting()));
    co_await Engine::NextFrame();
  }
  if (!check->Succeeded()) {
    co_return OfferRetry(ReportFailure("CheckForCatalogUpdates", *check), retry);
  }
  // With no catalog to update, Complete fills the second half at once.
  if (check->Result().empty()) co_return Complete();

  const ScopedHandle update(Vantory::UpdateCatalogs(check->Result()));
  Context().SetTxtDownloadingAssets("正在下载更新...");
  while (!update->IsDone()) {
    // The update starts from the half that the check has filled: at 50 percent, 0.75 * 10 is
    // floored to 7.
    SetProgress(std::floor((update->PercentComplete() * 0.5f + 0.5f) * Weighting()));
    co_await Engine::NextFrame();
  }
  if (!update->Succeeded()) co_return OfferRetry(ReportFailure("UpdateCatalogs", *update), retry);
  Complete();
}

Engine::Routine DownLoadAssemblyState::Download() {
  const auto retry = [this] { Run(Download()); };

  const ScopedHandle size(Vantory::GetDownloadSizeAsync(GameLogicKey));
  while (!size->IsDone()) {
    SetProgress(std::floor(size->PercentComplete() * 0.1f * Weighting()));
    co_await Engine::NextFrame();
  }
  if (!size->Succeeded()) co_return OfferRetry(ReportFailure("GetDownloadSizeAsync", *size), retry);
  // A size of zero means that nothing is left to fetch, so the download is not started.
  if (size->Result() <= 0) co_return Complete();

  const ScopedHandle download(Vantory::DownloadDependenciesAsync(GameLogicKey));
  while (!download->IsDone()) {
    // The size query had the first tenth, and the download has the rest. At 50 percent, 0.55 * 30
    // is floored to 16, which the status line below shows as 2.7 of 5.
    SetProgress(std::floor((download->PercentComplete() * 0.9f + 0.1f) * Weighting()));
    Context().SetTxtDownloadingAssets(
        Base::Format("正在下载核心文件...总大小{0:0.0}/5MB", Progress() * 5 / Weighting()));
    co_await Engine::NextFrame();
  }
  if (!download->Succeeded()) {
    co_return OfferRetry(ReportFailure("DownloadDependenciesAsync", *download), retry);
  }
  Complete();
}

void LoadBootSceneState::OnEnter() {
  Context().SetTxtDownloadingAssets("正在加载场景资源...");
  Run(LoadScene());
}

Engine::Routine LoadBootSceneState::LoadScene() {
  // Activated here and not by the load, which goes on even when this state has been left.
  const ScopedHandle scene(Vantory::LoadSceneAsync(FirstSceneKey, Engine::LoadSceneMode::Single,
                                                   /*activateOnLoad=*/false, FirstScenePriority));
  co_await *scene;
  if (!scene->Succeeded()) {
    co_return OfferRetry(ReportFailure("LoadSceneAsync", *scene), [this] { Run(LoadScene()); });
  }
  // The state is complete before activation lets the new scene take the boot scene's place.
  Complete();
  scene->Result()->Activate();
}
