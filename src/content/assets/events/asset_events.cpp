/*
 * Defines the download events in one place, so that each has a single address in the program.
 * Subscribing and broadcasting find an event by that address, so a second object with the same
 * name would reach none of its subscribers.
 */
#include "content/assets/events/asset_events.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

using DownloadEvent = Events::AssetEvents::DownloadEvent;

const DownloadEvent Events::AssetEvents::OnBlockingLoadProgressUpdated(
    "OnBlockingLoadProgressUpdated");
const DownloadEvent Events::AssetEvents::OnBlockingLoadStatusChanged("OnBlockingLoadStatusChanged");
const DownloadEvent Events::AssetEvents::OnBackgroundDownloadProgressUpdated(
    "OnBackgroundDownloadProgressUpdated");
const DownloadEvent Events::AssetEvents::OnBackgroundDownloadStatusChanged(
    "OnBackgroundDownloadStatusChanged");

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
