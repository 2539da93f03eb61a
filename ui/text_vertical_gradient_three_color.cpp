/*
 * Rebuilds a text mesh with an added middle row of vertices, so that the gradient can pass through
 * a third colour. ModifyMesh copies the triangle stream out of the helper, empties it, adds twelve
 * vertices for each six, and then adds the triangles in a second pass. Corners go through Coloured
 * and the middle row through Centre; both either replace the text's colour, alpha included, or
 * multiply it.
 */
#include "ui/text_vertical_gradient_three_color.h"

#include <nlohmann/json.hpp>

#include "engine/ui/ui_fields.h"

namespace quarle {
namespace {

// The product is computed as int, so it cannot overflow before the shift: 200 * 128 = 25600, and
// 25600 >> 8 = 100.
std::uint8_t Product(std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y) >> 8); }

engine::Color Average(engine::Color a, engine::Color b) {
  return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, (a.a + b.a) / 2};
}

}  // namespace

engine::Color32 TextVerticalGradientThreeColor::Multiply(engine::Color32 a, engine::Color32 b) {
  return {Product(a.r, b.r), Product(a.g, b.g), Product(a.b, b.b), Product(a.a, b.a)};
}

engine::UIVertex TextVerticalGradientThreeColor::Coloured(engine::UIVertex v, engine::Color32 colour) const {
  v.color = MultiplyTextColor ? Multiply(v.color, colour) : colour;
  return v;
}

engine::UIVertex TextVerticalGradientThreeColor::Centre(const engine::UIVertex& a, const engine::UIVertex& b,
                                                        engine::Color32 colour) const {
  engine::UIVertex c;
  c.position = (a.position + b.position) * 0.5f;
  c.normal = (a.normal + b.normal) * 0.5f;
  c.tangent = (a.tangent + b.tangent) * 0.5f;
  c.uv0 = (a.uv0 + b.uv0) * 0.5f;
  c.uv1 = (a.uv1 + b.uv1) * 0.5f;
  // The middle vertices get zero here, while the corners, being copies, keep their own uv2 and
  // uv3.
  c.uv2 = c.uv3 = {};
  // The two edge colours are averaged first, as floats, and the result is then tinted.
  c.color = MultiplyTextColor
                ? Multiply(engine::Color32::FromColor(Average(a.color.ToColor(), b.color.ToColor())), colour)
                : colour;
  return c;
}

void TextVerticalGradientThreeColor::ModifyMesh(engine::VertexHelper& vh) {
  vh.GetUIVertexStream(stream_);
  // The stream must be copied out before this, since the new mesh goes into the same helper.
  vh.Clear();
  vh.Reserve(static_cast<int>(stream_.size() * 2), static_cast<int>(stream_.size() * 2));
  const engine::Color32 top = engine::Color32::FromColor(colorTop);
  const engine::Color32 centre = engine::Color32::FromColor(colorCenter);
  const engine::Color32 bottom = engine::Color32::FromColor(colorBottom);
  // Written as i + 5 < size because size - 5 would wrap round for an empty stream. An incomplete
  // group at the end is dropped.
  for (std::size_t i = 0; i + 5 < stream_.size(); i += 6) {
    const engine::UIVertex* s = &stream_[i];
    const engine::UIVertex tl = Coloured(s[0], top);
    const engine::UIVertex tr = Coloured(s[1], top);
    const engine::UIVertex bl = Coloured(s[4], bottom);
    const engine::UIVertex br = Coloured(s[3], bottom);
    const engine::UIVertex cl = Centre(s[0], s[4], centre);
    // s[2] and s[3] are the same bottom-right corner, so either serves as the lower end of the
    // right edge.
    const engine::UIVertex cr = Centre(s[1], s[2], centre);
    for (const engine::UIVertex* v : {&tl, &tr, &cr, &cr, &cl, &tl, &cl, &cr, &br, &br, &bl, &cl})
      vh.AddVert(*v);
  }
  // No vertex is shared, so the indices simply count up: two glyphs give 24 vertices, k takes 0
  // and 12, and eight triangles result.
  for (int k = 0; k < vh.currentVertCount(); k += 12) {
    vh.AddTriangle(k, k + 1, k + 2);
    vh.AddTriangle(k + 3, k + 4, k + 5);
    vh.AddTriangle(k + 6, k + 7, k + 8);
    vh.AddTriangle(k + 9, k + 10, k + 11);
  }
}

void TextVerticalGradientThreeColor::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  if (f.contains("colorTop")) colorTop = engine::ReadColor(f["colorTop"], colorTop);
  if (f.contains("colorCenter")) colorCenter = engine::ReadColor(f["colorCenter"], colorCenter);
  if (f.contains("colorBottom")) colorBottom = engine::ReadColor(f["colorBottom"], colorBottom);
  MultiplyTextColor = f.value("MultiplyTextColor", MultiplyTextColor);
}

}  // namespace quarle
