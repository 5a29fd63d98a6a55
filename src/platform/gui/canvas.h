#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"

// The retained user interface: a Canvas on a node covers the screen, and the graphics on the nodes
// below it are drawn parents first. Coordinates run from the bottom-left corner. Main thread only.
namespace Engine {

class Graphic;
class Painter;

class Canvas final : public Component {
 public:
  // The topmost graphic that takes the pointer at this screen position, or null.
  static std::shared_ptr<Graphic> Raycast(Vector2 screenPosition);

  static void DrawAll(Painter& painter);

  // A higher canvas is drawn later, and hit first.
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // Scales the canvas so that this many of its units just fit the screen. Without it, a unit is a
  // pixel.
  void SetReferenceSize(Vector2 size) { _referenceSize = size; }

  // Pixels for each unit.
  float Scale() const;

  void ReadSettings(const ComponentSettings& settings) override;

 private:
  void CopyFrom(const Component& original) override;

  int _sortingOrder = 0;
  Vector2 _referenceSize;
};

// Where a rectangle lies in its parent's. The anchors are fractions of the parent. The size is the
// distance between them plus SizeDelta, and the pivot, a fraction of that size, is moved by
// AnchoredPosition from its place between the anchors.
struct RectLayout {
  Vector2 AnchorMin = {0.5f, 0.5f};
  Vector2 AnchorMax = {0.5f, 0.5f};
  Vector2 Pivot = {0.5f, 0.5f};
  Vector2 AnchoredPosition;
  Vector2 SizeDelta;
  TIDEWELL_JSON_RECORD(AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta)
};

// Gives its node a rectangle. A node without one has its parent's.
class RectTransform final : public Component {
 public:
  RectTransform() = default;
  explicit RectTransform(const RectLayout& layout) : _layout(layout) {}

  RectLayout& Layout() { return _layout; }

  // In the units of its canvas.
  Rect Bounds() const;

  void ReadSettings(const ComponentSettings& settings) override;

 private:
  void CopyFrom(const Component& original) override;

  RectLayout _layout;
};

// Something that is drawn in its node's rectangle.
class Graphic : public Component {
 public:
  Color Tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }

  // Whether it takes the pointer, and so keeps it from what lies beneath.
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool isTarget) { _raycastTarget = isTarget; }

  // In pixels.
  Rect ScreenBounds() const;

  void ReadSettings(const ComponentSettings& settings) override;

 protected:
  void CopyFrom(const Component& original) override;

 private:
  friend class Canvas;

  // `bounds` is in pixels, and `scale` is the canvas's.
  virtual void Draw(Painter& painter, Rect bounds, float scale) const = 0;

  Color _tint;
  bool _raycastTarget = true;
};

}  // namespace Engine
