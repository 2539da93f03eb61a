/*
 * Plain values that own nothing and are freely copied. Operators return new values and leave their
 * operands alone. Equality is exact, member by member, so results of float arithmetic that differ
 * by rounding compare unequal.
 */
#pragma once
// Small value types of the player layer: vectors, quaternions, rectangles and colours.

#include <cmath>

namespace quarle::engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Component-wise product (Vector2.Scale).
  constexpr Vector2 Scale(Vector2 o) const { return {x * o.x, y * o.y}; }
  constexpr bool operator==(const Vector2&) const = default;
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
};

// A grid step or cell: whole-number coordinates.
struct Vector2Int {
  int x = 0, y = 0;
  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  // z may be left out, which places a 2D point on the z = 0 plane.
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 Scale(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr bool operator==(const Vector3&) const = default;
  // (3, 4, 0) gives 5. The squares are summed as floats, so very large components overflow to
  // infinity.
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
};

// w starts at 1, so a default-constructed value is the identity rotation.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Rotation by Euler angles in degrees, applied z, then x, then y (the engine's order).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;  // rotates v
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  // Compares components, not rotations: q and its negation turn a vector the same way yet are
  // unequal.
  constexpr bool operator==(const Quaternion&) const = default;
};

// x and y are the minimum corner. A negative size is not normalised: xMax then lies below xMin,
// and Contains is false for every point.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool Contains(Vector2 p) const {
    // Minimum edges are inside and maximum edges outside, so of two rectangles side by side just
    // one contains a point on their shared edge. {0, 0, 10, 10} contains (0, 0) but not (10, 5).
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

// The part two rectangles share; zero width or height when they do not overlap.
constexpr Rect Intersect(Rect a, Rect b) {
  // {0, 0, 10, 10} and {6, 4, 10, 10} share {6, 4, 4, 6}.
  const float x0 = a.xMin() > b.xMin() ? a.xMin() : b.xMin(), x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax();
  const float y0 = a.yMin() > b.yMin() ? a.yMin() : b.yMin(), y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
  // Each axis is clamped by itself, so rectangles apart in x alone give zero width but may keep a
  // height; test both for emptiness.
  return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

// Defaults to opaque white; channels are not clamped.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace quarle::engine
