#pragma once

#include <memory>

#include "platform/engine/scene_node.h"
#include "platform/gui/widgets.h"

// The boot scene's user interface: the parts that the entry point drives.
struct LoadingScreen {
  // Builds a portrait loading screen on the node. The dialog is hidden, and its button hides it.
  static LoadingScreen Build(Engine::SceneNode& root);

  std::shared_ptr<Engine::Label> TxtDownloadingAssets;
  std::shared_ptr<Engine::RectTransform> ContainerRectTransform;
  std::shared_ptr<Engine::RectTransform> FillImage;
  std::shared_ptr<Engine::Label> FillText;
  std::shared_ptr<Engine::SceneNode> DialogRoot;
  std::shared_ptr<Engine::Button> DialogConfirm;
  std::shared_ptr<Engine::Label> DialogMessage;
};
