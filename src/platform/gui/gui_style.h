#pragma once

#include <optional>

#include "platform/engine/geometry.h"

// How the controls of the immediate-mode GUI look. Lengths are in GUI units.
namespace Engine {

enum class TextAnchor { MiddleLeft, MiddleCenter };

struct GuiStyle {
  Color Background = {0, 0, 0, 0};
  Color TextColor = {0.92f, 0.94f, 0.97f, 1};
  Vector2 Padding;  // Between the border and the content, on both sides.
  TextAnchor Alignment = TextAnchor::MiddleLeft;
  float FontSize = 12;
  std::optional<float> FixedWidth;
  std::optional<float> FixedHeight;
  // Whether, without a fixed width, it takes the rest of its row and not just what its text needs.
  bool StretchWidth = true;
  // Text that is too wide goes on in a new line. Without this, it ends in an ellipsis.
  bool WordWrap = false;
};

// What one call asks of its control's size. It holds over the style.
struct GuiSize {
  std::optional<float> Width;
  std::optional<float> Height;
  // For a control that stretches: how much of the row it leaves to those that follow.
  float Reserve = 0;
};

// The styles to start from.
struct GuiSkin {
  // Between neighbouring controls, and between a control and the edge of its window.
  static constexpr Vector2 Margin = {4, 3};

  static constexpr Color Accent = {0.25f, 0.68f, 0.85f, 1};

  static constexpr GuiStyle None = {};
  static constexpr GuiStyle Label = {.Padding = {2, 2}, .WordWrap = true};
  static constexpr GuiStyle Box = {.Background = {0.7f, 0.8f, 1, 0.1f},
                                   .Padding = {3, 3},
                                   .Alignment = TextAnchor::MiddleCenter};
  static constexpr GuiStyle Button = {.Background = {0.21f, 0.26f, 0.35f, 1},
                                      .Padding = {6, 3},
                                      .Alignment = TextAnchor::MiddleCenter};
  static constexpr GuiStyle Field = {.Background = {0.03f, 0.04f, 0.06f, 1}, .Padding = {5, 3}};
  static constexpr GuiStyle Window = {.Background = {0.09f, 0.11f, 0.15f, 1}, .Padding = {4, 4}};
};

}  // namespace Engine
