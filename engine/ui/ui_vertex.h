#pragma once
// What the UI draws: vertices with a position, normal, tangent, a byte colour and four
// texture coordinate sets. Graphics build them into a VertexHelper; mesh effects rewrite them.

#include <cmath>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/ui/vector4.h"

namespace quarle::engine {

struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;

  // Each channel: the nearest integer to clamp(c, 0, 1) * 255, halves to the even neighbour.
  static std::uint8_t ToByte(float c) {
    const float clamped = c < 0 ? 0 : (c > 1 ? 1 : c);
    return static_cast<std::uint8_t>(std::nearbyint(clamped * 255.0f));
  }
  static Color32 FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct UIVertex {
  Vector3 position{};
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, -1};
  Color32 color{};
  Vector4 uv0{}, uv1{}, uv2{}, uv3{};
  constexpr bool operator==(const UIVertex&) const = default;
};

}  // namespace quarle::engine
