/*
 * Builds the boot scene's node tree in code and hands back the parts that change while loading.
 * Build adds the backdrop and title, then lets AddBar and AddDialog each fill in their own members
 * of the screen. The helpers create a node under a parent, give it a layout, and add an image or a
 * label.
 */
#include "boot/loading_screen.h"

#include <string>
#include <string_view>

using Engine::Color;
using Engine::RectLayout;
using Engine::SceneNode;
using Engine::Vector2;

namespace {

// Offsets and sizes below are in these units: the bar, 420 wide, leaves 60 free on either side of
// 540.
constexpr Vector2 ReferenceSize = {540, 960};

constexpr Color Deep = {0.04f, 0.11f, 0.18f};
constexpr Color Panel = {0.09f, 0.20f, 0.29f};
constexpr Color Tide = {0.22f, 0.78f, 0.76f};
constexpr Color Foam = {0.92f, 0.97f, 0.98f};
constexpr Color Mist = {0.60f, 0.72f, 0.79f};
constexpr Color Shade = {0, 0, 0, 0.6f};

constexpr RectLayout Whole = {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}};

// Centred across its parent, `y` above the middle.
RectLayout Centred(float y, Vector2 size) {
  return {.AnchoredPosition = {0, y}, .SizeDelta = size};
}

// The local pointer ends here, so the returned reference relies on the parent keeping its child.
SceneNode& AddNode(SceneNode& parent, std::string name, const RectLayout& layout) {
  const auto node = SceneNode::Create(std::move(name), &parent);
  node->AddComponent<Engine::RectTransform>(layout);
  return *node;
}

SceneNode& AddBox(SceneNode& parent, std::string name, const RectLayout& layout, Color color) {
  SceneNode& node = AddNode(parent, std::move(name), layout);
  node.AddComponent<Engine::Image>()->SetTint(color);
  return node;
}

std::shared_ptr<Engine::Label> AddLabel(SceneNode& parent, std::string name,
                                        const RectLayout& layout, float fontSize, Color color,
                                        std::string_view text = {}) {
  auto label = AddNode(parent, std::move(name), layout).AddComponent<Engine::Label>();
  label->SetFontSize(fontSize);
  label->SetTint(color);
  label->SetText(text);
  return label;
}

void AddBar(SceneNode& root, LoadingScreen& screen) {
  // Its height of 12 around -260 reaches from -266 to -254, which leaves 12 units below the
  // percentage (from -242) and 10 above the status (up to -276).
  SceneNode& container = AddBox(root, "Bar", Centred(-260, {420, 12}), Panel);
  // Anchored and pivoted at the left edge over the bar's full height, so a change of width moves
  // only the right end.
  const RectLayout fromTheLeft = {.AnchorMin = {0, 0}, .AnchorMax = {0, 1}, .Pivot = {0, 0.5f}};
  screen.ContainerRectTransform = container.GetComponent<Engine::RectTransform>();
  screen.FillImage =
      AddBox(container, "Fill", fromTheLeft, Tide).GetComponent<Engine::RectTransform>();
  screen.FillText = AddLabel(root, "Percentage", Centred(-224, {420, 36}), 24, Foam);
  screen.TxtDownloadingAssets = AddLabel(root, "Status", Centred(-300, {480, 48}), 18, Mist);
}

void AddDialog(SceneNode& root, LoadingScreen& screen) {
  SceneNode& dialog = AddBox(root, "Dialog", Whole, Shade);
  SceneNode& panel = AddBox(dialog, "Panel", Centred(0, {460, 320}), Panel);
  // Spans -136 to -80 in a panel that ends at -160; the message's lower edge is at -64, 16 above
  // the button.
  SceneNode& confirm = AddBox(panel, "Confirm", Centred(-108, {200, 56}), Tide);
  AddLabel(confirm, "Caption", Whole, 22, Deep, "重试");

  screen.DialogRoot = dialog.shared_from_this();
  screen.DialogMessage = AddLabel(panel, "Message", Centred(40, {412, 208}), 18, Foam);
  screen.DialogConfirm = confirm.AddComponent<Engine::Button>();
  // The capture takes no ownership: a shared pointer could keep the dialog alive through a button
  // that sits inside it.
  screen.DialogConfirm->SceneOnClick().Subscribe([&dialog] { dialog.SetActive(false); });
  dialog.SetActive(false);
}

}  // namespace

LoadingScreen LoadingScreen::Build(SceneNode& root) {
  root.AddComponent<Engine::Canvas>()->SetReferenceSize(ReferenceSize);
  AddBox(root, "Background", Whole, Deep);
  AddLabel(root, "Title", Centred(130, {480, 80}), 60, Foam, "Tidewell");
  AddBox(root, "Underline", Centred(80, {72, 4}), Tide);

  LoadingScreen screen;
  AddBar(root, screen);
  AddDialog(root, screen);
  return screen;
}
