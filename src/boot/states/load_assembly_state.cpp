/*
 * Loads the metadata files and then the game logic assemblies, each fetched as a text asset
 * through the content system. The helpers report failure by throwing, and StartLoad is the one
 * place that turns an exception into a log entry and a retry. Each of the two loops fills half of
 * the state's progress.
 */
#include "boot/states/load_assembly_state.h"

#include <cmath>
#include <memory>
#include <optional>

#include "boot/aot_generic_references.h"
#include "boot/states/operation_failure.h"
#include "content/delivery/vantory.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/engine/console.h"
#include "platform/engine/main_thread.h"
#include "platform/modules/module_loader.h"

namespace {

using File = std::shared_ptr<Engine::TextAsset>;

// Throws when the load fails, so callers can use the file without a check of their own.
Base::Task<File> LoadFile(std::string_view fileName) {
  const Vantory::ScopedHandle load(Vantory::LoadAssetAsync<Engine::TextAsset>(fileName));
  co_await *load;
  if (!load->Succeeded()) throw Base::ApplicationError(ReportFailure("LoadAssetAsync", *load));
  co_return load->Result();
}

Base::Task<> LoadAssembly(std::string_view fileName, File file) {
  const auto verified = std::make_shared<std::optional<Modules::VerifiedAssembly>>();
  // The lambda holds its own shares of the slot and the file, so both last as long as the
  // background work does, even if this coroutine ends first. The name is only a view, and its text
  // must last as long too; the names passed here lie in a static array.
  Base::Task<> verification =
      Engine::InBackground([=] { verified->emplace(fileName, file->Bytes()); });
  co_await verification;
  // The background task fills the slot, so it may be read only after the await.
  verified->value().Load();
}

}  // namespace

void LoadAssemblyState::OnEnter() {
  Context().SetTxtDownloadingAssets("正在加载游戏");
  Run(StartLoad());
}

Engine::Routine LoadAssemblyState::StartLoad() {
  try {
    co_await LoadMetadataForAOTAssemblies();
    co_await StartLoadAssembly();
  } catch (...) {
    const std::string message = Base::MessageOf(std::current_exception());
    Engine::Console::LogError(message);
    co_return OfferRetry(message, [this] { Run(StartLoad()); });
  }
  // Outside the try, so an error raised while the state completes does not lead to the retry
  // dialog.
  co_await LoadComplete();
}

Base::Task<> LoadAssemblyState::LoadMetadataForAOTAssemblies() {
  constexpr auto Mode = Modules::HomologousImageMode::SuperSet;
  const auto fileNames = AOTGenericReferences::PatchedAOTAssemblyList;
  for (std::size_t i = 0; i < fileNames.size(); ++i) {
    const File file = co_await LoadFile(fileNames[i]);
    const auto result = Modules::LoadMetadataForAOTAssembly(fileNames[i], file->Bytes(), Mode);
    if (result != Modules::LoadImageErrorCode::OK) {
      // Looked up only after a failure, to log a closer cause. The exception that follows carries
      // the general error code either way.
      const auto fault = Modules::MetadataSignatureFault(fileNames[i], file->Bytes());
      if (fault) Engine::Console::LogError(*fault);
      throw Base::ApplicationError(Base::Format("LoadMetadataForAOTAssembly:{0}. mode:{1} ret:{2}",
                                                fileNames[i], Mode, result));
    }
    // Multiplying by 0.5f first keeps the division from being an integer one. With four files, the
    // second gives 10 * 0.25, floored to 2, and the last gives 5.
    SetProgress(std::floor(Weighting() * ((i + 1) * 0.5f / fileNames.size())));
  }
}

Base::Task<> LoadAssemblyState::StartLoadAssembly() {
  // One file at a time, because an assembly must be loaded before those that use it.
  for (std::size_t i = 0; i < GameLogicAssemblies.size(); ++i) {
    const File file = co_await LoadFile(GameLogicAssemblies[i]);
    co_await LoadAssembly(GameLogicAssemblies[i], file);
    // Goes on from the first half: after 3 of the 11 files, 10 * 0.636 is floored to 6.
    SetProgress(std::floor(Weighting() * ((i + 1) * 0.5f / GameLogicAssemblies.size() + 0.5f)));
  }
}

// The frame in between is where the new modules' start-up hooks run.
Base::Task<> LoadAssemblyState::LoadComplete() {
  SetProgress(Weighting());
  co_await Engine::NextFrame();
  Complete();
}
