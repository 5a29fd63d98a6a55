/*
 * Plain value types for positions, areas and colours, each with JSON members and exact,
 * member-by-member equality, so two results that differ by a rounding error are not equal. The
 * operators return new values and leave their operands alone.
 */
#pragma once

#include "platform/base/json_record.h"

namespace Engine {

struct Vector2 {
  float X = 0;
  float Y = 0;
  TIDEWELL_JSON_RECORD(X, Y)

  friend bool operator==(Vector2, Vector2) = default;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.X + b.X, a.Y + b.Y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.X - b.X, a.Y - b.Y}; }
  friend Vector2 operator*(Vector2 a, float scale) { return {a.X * scale, a.Y * scale}; }
  // Multiplies axis by axis; this is not a dot product.
  friend Vector2 operator*(Vector2 a, Vector2 b) { return {a.X * b.X, a.Y * b.Y}; }
};

struct Vector3 {
  float X = 0;
  float Y = 0;
  float Z = 0;
  TIDEWELL_JSON_RECORD(X, Y, Z)

  friend bool operator==(Vector3, Vector3) = default;
  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
};

// X and Y are the corner with the smallest coordinates.
struct Rect {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  TIDEWELL_JSON_RECORD(X, Y, Width, Height)

  Vector2 Position() const { return {X, Y}; }
  Vector2 Size() const { return {Width, Height}; }
  // For {10, 20, 100, 50} this is (10 + 50, 20 + 25) = (60, 45).
  Vector2 Center() const { return Position() + Size() * 0.5f; }
  bool Contains(Vector2 point) const {
    // The low edges belong to the rectangle and the high ones do not, so a point on the border of
    // two adjoining rectangles is in just one. A width or height of zero contains nothing.
    return point.X >= X && point.X < X + Width && point.Y >= Y && point.Y < Y + Height;
  }

  friend bool operator==(const Rect&, const Rect&) = default;
  // Scales about the origin, so the corner moves too: {10, 20, 30, 40} times 2 is {20, 40, 60,
  // 80}.
  friend Rect operator*(const Rect& rect, float scale) {
    return {rect.X * scale, rect.Y * scale, rect.Width * scale, rect.Height * scale};
  }
};

// Each channel runs from 0 to 1. The default is opaque white.
struct Color {
  float R = 1;
  float G = 1;
  float B = 1;
  float A = 1;
  TIDEWELL_JSON_RECORD(R, G, B, A)

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace Engine
