/*
 * Lays out, draws and hit-tests the user interface straight from the scene tree. No rectangle is
 * cached: each is worked out anew by climbing to the nearest canvas, so a change of layout or
 * screen size shows at the next call. Drawing and hit-testing walk the same back-to-front list,
 * which keeps what is hit in step with what is seen. Layout is in canvas units, and ScreenBounds
 * turns it into pixels.
 */
#include "platform/gui/canvas.h"

#include <algorithm>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/node_template.h"
#include "platform/engine/scene.h"
#include "platform/reflection/describe.h"

namespace Engine {
namespace {

float ScaleAt(const SceneNode* node) {
  for (; node; node = node->Parent()) {
    if (const auto canvas = node->GetComponent<Canvas>()) return canvas->Scale();
  }
  return 1;
}

// Climbs until a canvas or the top of the tree, where the rectangle is the whole screen in canvas
// units: 1920 by 1080 pixels at scale 2 give 960 by 540. The canvas is tested first, so a
// RectTransform on the canvas's own node does not affect the nodes below.
Rect BoundsOf(const SceneNode* node) {
  if (!node || node->GetComponent<Canvas>()) {
    const float scale = ScaleAt(node);
    return {0, 0, Screen::Width() / scale, Screen::Height() / scale};
  }
  const auto transform = node->GetComponent<RectTransform>();
  return transform ? transform->Bounds() : BoundsOf(node->Parent());
}

// Owner does not keep its canvas alive, so a list of these is only for use within the call that
// made it.
struct Placed {
  std::shared_ptr<Graphic> Item;
  const Canvas* Owner;
};

void Collect(const SceneNode& node, const Canvas* canvas, std::vector<Placed>& graphics) {
  if (!node.ActiveInHierarchy()) return;
  // A nested canvas replaces the outer one for its whole subtree. One that is not running hides
  // the graphics below it, down to the next canvas that runs.
  if (const auto own = node.GetComponent<Canvas>()) canvas = own->IsRunning() ? own.get() : nullptr;
  for (const auto& component : node.Components()) {
    auto graphic = std::dynamic_pointer_cast<Graphic>(component);
    if (canvas && graphic && graphic->IsRunning()) graphics.push_back({std::move(graphic), canvas});
  }
  for (const auto& child : node.Children()) Collect(*child, canvas, graphics);
}

std::vector<Placed> GraphicsFromBackToFront() {
  std::vector<Placed> graphics;
  for (const auto& root : Scene::AllRoots()) Collect(*root, nullptr, graphics);
  // The sort must be stable: canvases of equal order keep the order of the tree, and parents stay
  // behind their children.
  std::ranges::stable_sort(graphics, {},
                           [](const Placed& placed) { return placed.Owner->SortingOrder(); });
  return graphics;
}

}  // namespace

TIDEWELL_DESCRIBE(Canvas).Extends<Component>();
TIDEWELL_DESCRIBE(RectTransform).Extends<Component>();
TIDEWELL_DESCRIBE(Graphic).Extends<Component>();

std::shared_ptr<Graphic> Canvas::Raycast(Vector2 screenPosition) {
  std::shared_ptr<Graphic> topmost;
  for (const auto& [graphic, canvas] : GraphicsFromBackToFront()) {
    if (graphic->RaycastTarget() && graphic->ScreenBounds().Contains(screenPosition)) {
      topmost = graphic;
    }
  }
  return topmost;
}

void Canvas::DrawAll(Painter& painter) {
  for (const auto& [graphic, canvas] : GraphicsFromBackToFront()) {
    graphic->Draw(painter, graphic->ScreenBounds(), canvas->Scale());
  }
}

float Canvas::Scale() const {
  if (_referenceSize.X < 1 || _referenceSize.Y < 1) return 1;
  // The smaller ratio lets both sides fit: 1000 by 500 on a screen of 1920 by 1080 gives 1.92, not
  // 2.16.
  return std::min(Screen::Width() / _referenceSize.X, Screen::Height() / _referenceSize.Y);
}

void Canvas::ReadSettings(const ComponentSettings& settings) {
  settings.Read("SortingOrder", _sortingOrder);
  settings.Read("ReferenceSize", _referenceSize);
}

void Canvas::CopyFrom(const Component& original) {
  const auto& canvas = static_cast<const Canvas&>(original);
  _sortingOrder = canvas._sortingOrder;
  _referenceSize = canvas._referenceSize;
}

Rect RectTransform::Bounds() const {
  const Rect parent = BoundsOf(Node().Parent());
  // Anchors at 0 and 1 with a SizeDelta of -20 in a parent 800 wide give 800 * 1 - 20 = 780. With
  // a pivot of 0.5 the corner moves by 20 * 0.5 = 10, which leaves a margin of 10 on either side.
  const Vector2 size = parent.Size() * (_layout.AnchorMax - _layout.AnchorMin) + _layout.SizeDelta;
  const Vector2 corner = parent.Position() + parent.Size() * _layout.AnchorMin +
                         _layout.AnchoredPosition - _layout.SizeDelta * _layout.Pivot;
  return {corner.X, corner.Y, size.X, size.Y};
}

void RectTransform::ReadSettings(const ComponentSettings& settings) {
  settings.Read("Layout", _layout);
}

void RectTransform::CopyFrom(const Component& original) {
  _layout = static_cast<const RectTransform&>(original)._layout;
}

Rect Graphic::ScreenBounds() const { return BoundsOf(&Node()) * ScaleAt(&Node()); }

void Graphic::ReadSettings(const ComponentSettings& settings) {
  settings.Read("Tint", _tint);
  settings.Read("RaycastTarget", _raycastTarget);
}

// A subclass that overrides this has to call it too, or its copies lose the tint and the raycast
// flag.
void Graphic::CopyFrom(const Component& original) {
  const auto& graphic = static_cast<const Graphic&>(original);
  _tint = graphic._tint;
  _raycastTarget = graphic._raycastTarget;
}

}  // namespace Engine
