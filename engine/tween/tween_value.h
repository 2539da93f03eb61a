/*
 * Gives ValueTween one static interface for the arithmetic it needs, whatever the value type. Lerp
 * produces the value of each step, Add applies relative offsets, and Sub with Scale builds the
 * shift of Incremental loops: from 0 to 10, loop 2 is shifted by 20 and runs from 20 to 30.
 */
#pragma once
// Arithmetic of the value kinds a tween can animate: float, 2- and 3-component vectors and
// colours. Interpolation is exact at both ends, so a finished tween sits on its end value.

#include <cmath>

#include "engine/core/math.h"

namespace quarle::engine {

// Left undefined on purpose of the specializations below: a tween of another type fails to compile
// until it gets its own.
template <typename T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Scale(float a, float s) { return a * s; }
  // std::lerp returns exactly b at t = 1, which a + (b - a) * t may miss by rounding. It also
  // extrapolates for t outside 0 to 1, as overshooting eases require.
  static float Lerp(float a, float b, double t) { return std::lerp(a, b, static_cast<float>(t)); }
};

template <>
struct TweenValue<Vector2> {
  using F = TweenValue<float>;
  static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
  static Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
  static Vector2 Scale(Vector2 a, float s) { return a * s; }
  static Vector2 Lerp(Vector2 a, Vector2 b, double t) { return {F::Lerp(a.x, b.x, t), F::Lerp(a.y, b.y, t)}; }
};

template <>
struct TweenValue<Vector3> {
  using F = TweenValue<float>;
  static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
  static Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
  static Vector3 Scale(Vector3 a, float s) { return a * s; }
  static Vector3 Lerp(Vector3 a, Vector3 b, double t) {
    return {F::Lerp(a.x, b.x, t), F::Lerp(a.y, b.y, t), F::Lerp(a.z, b.z, t)};
  }
};

template <>
struct TweenValue<Color> {
  using F = TweenValue<float>;
  // Alpha is added like the other channels and nothing is clamped, so a relative offset needs
  // alpha 0 to leave the opacity alone.
  static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
  static Color Lerp(Color a, Color b, double t) {
    return {F::Lerp(a.r, b.r, t), F::Lerp(a.g, b.g, t), F::Lerp(a.b, b.b, t), F::Lerp(a.a, b.a, t)};
  }
};

}  // namespace quarle::engine
