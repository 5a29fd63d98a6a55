/*
 * Fills the scene in one routine that awaits its steps in order: start the asset system, show the
 * emblem, place the boats, download the tide table and read it. A step that throws ends the
 * sequence, so the ready flag is set only after the last one has succeeded. The emblem and the
 * boats are held until the component is destroyed, while the tide table is released once it is
 * logged.
 */
#include "content/harbour.h"

#include <stdexcept>

#include "captions/captions.h"
#include "logging/api/vell_log.h"
#include "platform/engine/application.h"
#include "platform/gui/widgets.h"

namespace Sample {

using namespace Assets;

Engine::Routine Harbour::Fill() {
  try {
    co_await StartAssetSystem();
    co_await ShowEmblem();
    co_await LaunchBoats();
    co_await DownloadTideTable();
    co_await ReadTideTable();
    _isReady = true;
  } catch (const std::exception& error) {
    VELL_LOG_ERROR(error, "The harbour could not be filled");
    // The ready flag stays false after a failure, so a headless run ends here instead of waiting
    // for it.
    if (Engine::Application::IsHeadless()) Engine::Application::GiveUp();
  }
}

Engine::Routine Harbour::ShowEmblem() {
  const auto request = AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>("emblem");
  _emblem = co_await Get(request);

  const auto frame = Node().Find("Emblem");
  frame->GetComponent<Engine::Image>()->SetPicture(_emblem.GetResource<Engine::Texture>("emblem"));
  // Activated last, so that the frame appears with its picture in place.
  frame->SetActive(true);
}

Engine::Routine Harbour::LaunchBoats() {
  AssetRequestInitData asInstances;
  asInstances.InstantiationParameters = {Node().Find("Boats")};
  const auto request = AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>(asInstances);
  request->AddAsset("Boat").AddAsset("Boat").AddAsset("Boat");
  _boats = co_await Get(request);

  // The boats under the one key stand 150 apart: three land at -150, 0 and 150.
  float x = -150;
  for (const ResourceHandlePtr& boat : _boats["Boat"]) {
    boat->GO()->GetComponent<Engine::RectTransform>()->Layout().AnchoredPosition.X = x;
    x += 150;
  }
}

Engine::Routine Harbour::DownloadTideTable() {
  const auto onProgress = [this](const AssetDownloadEventData& data) {
    ShowDownload(data.NormalizedPercentComplete);
  };
  const auto onStatus = [this](const AssetDownloadEventData& data) {
    _isDownloading = data.Status != AssetDownloadStatus::Complete;
  };
  using Event = Events::AssetEvents;
  EventManager& events = AssetManager::Events();
  // Both subscriptions come before the download starts, so that its first events are not missed.
  events.Subscribe(Event::OnBackgroundDownloadProgressUpdated, shared_from_this(), onProgress);
  events.Subscribe(Event::OnBackgroundDownloadStatusChanged, shared_from_this(), onStatus);

  const auto request = AssetRequestFactory::GenerateAssetRequest<DownloadAssetRequest>("tides");
  AssetManager::DownloadAssetsBackgroundAsync(request);
  // The flag starts as false, so without a status event this does not wait, and the request itself
  // decides below.
  co_await Base::WaitUntil([&] { return !_isDownloading; });
  if (!request->IsComplete()) throw std::runtime_error("The tide table could not be downloaded.");
  ShowDownload(1);  // One that was cached makes no progress event.
}

Engine::Routine Harbour::ReadTideTable() {
  const auto request = AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>("tides");
  const ResourceCollection assets = co_await Get(request);
  VELL_LOG_INFO("{Tides}", assets.GetResource<Engine::TextAsset>("tides")->Bytes());
  assets.ReleaseAll();
}

void Harbour::ShowDownload(float progress) {
  Node().Find("Download")->GetComponent<Engine::Label>()->SetText(DownloadCaption(progress));
}

void Harbour::OnDestroy() {
  _emblem.ReleaseAll();
  _boats.ReleaseAll();
}

}  // namespace Sample
