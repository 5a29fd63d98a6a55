#include "content/harbour.h"

#include "content/delivery/vantory.h"
#include "platform/gui/widgets.h"

namespace Sample {

Engine::Routine Harbour::Fill() {
  const Vantory::ScopedHandle emblem(Vantory::LoadAssetAsync<Engine::Texture>("emblem"));
  const Vantory::ScopedHandle boat(Vantory::LoadAssetAsync<Engine::SceneNode>("Boat"));
  co_await *emblem;
  co_await *boat;
  if (!emblem->Succeeded() || !boat->Succeeded()) co_return;

  const auto picture = Node().Find("Emblem");
  picture->GetComponent<Engine::Image>()->SetPicture(emblem->Result());
  picture->SetActive(true);
  for (const float x : {-150.0f, 0.0f, 150.0f}) {
    const auto instance = boat->Result()->Instantiate({Node().Find("Boats")});
    instance->GetComponent<Engine::RectTransform>()->Layout().AnchoredPosition.X = x;
  }
  _isReady = true;
}

}  // namespace Sample
