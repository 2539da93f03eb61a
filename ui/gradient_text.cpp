/*
 * Recolours a mesh in two passes: the first finds the lowest and highest vertex, the second blends
 * the two colours by relative height and writes each vertex back. The existing vertex colour is
 * replaced, alpha included, while the other vertex data is kept.
 */
#include "ui/gradient_text.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/ui/ui_fields.h"

namespace quarle {
namespace {

// The difference is taken in float, so it may be negative: bottom 200, top 100 and t 0.25 give
// 175. For 0, 255 and 0.5 the result 127.5 becomes 127.
std::uint8_t Mix(std::uint8_t bottom, std::uint8_t top, float t) {
  return static_cast<std::uint8_t>(static_cast<float>(bottom) + (static_cast<float>(top) - bottom) * t);
}

}  // namespace

void GradientText::ModifyMesh(engine::VertexHelper& vh) {
  const int count = vh.currentVertCount();
  if (count == 0) return;
  const auto& vertices = vh.mesh().vertices;
  float lowest = vertices.front().position.y, highest = lowest;
  for (const engine::UIVertex& v : vertices) {
    lowest = std::min(lowest, v.position.y);
    highest = std::max(highest, v.position.y);
  }
  const float span = highest - lowest;
  engine::UIVertex v;
  for (int i = 0; i < count; ++i) {
    vh.PopulateUIVertex(v, i);
    // With heights from -20 to 30, a vertex at 5 gets t = 25 / 50 = 0.5.
    const float t = span > 0 ? std::clamp((v.position.y - lowest) / span, 0.0f, 1.0f) : 1.0f;
    v.color = {Mix(bottomColor.r, topColor.r, t), Mix(bottomColor.g, topColor.g, t),
               Mix(bottomColor.b, topColor.b, t), Mix(bottomColor.a, topColor.a, t)};
    vh.SetUIVertex(v, i);
  }
}

void GradientText::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  // A colour whose key is absent keeps its current value.
  if (f.contains("topColor")) topColor = engine::Color32::FromColor(engine::ReadColor(f["topColor"], {}));
  if (f.contains("bottomColor"))
    bottomColor = engine::Color32::FromColor(engine::ReadColor(f["bottomColor"], {0, 0, 0, 1}));
}

}  // namespace quarle
