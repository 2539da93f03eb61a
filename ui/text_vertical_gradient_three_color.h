#pragma once
// Colours every glyph of a text in two bands: the glyph is split at half its height into an
// upper quad (colorTop down to colorCenter) and a lower quad (colorCenter down to
// colorBottom), so the text has twelve vertices a glyph instead of six. With
// MultiplyTextColor each colour is multiplied with the text's own (per channel, x * y / 256).

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/ui_vertex.h"

namespace quarle {

class TextVerticalGradientThreeColor
    : public engine::ComponentOf<TextVerticalGradientThreeColor, engine::BaseMeshEffect> {
 public:
  TextVerticalGradientThreeColor() = default;
  TextVerticalGradientThreeColor(const TextVerticalGradientThreeColor& other) = default;

  engine::Color colorTop{1, 0, 0, 1};
  engine::Color colorCenter{0, 0, 1, 1};
  engine::Color colorBottom{0, 1, 0, 1};
  bool MultiplyTextColor = false;

  // Per channel (x * y) >> 8: a division by 256, so white times white is 254.
  static engine::Color32 Multiply(engine::Color32 a, engine::Color32 b);

  void ModifyMesh(engine::VertexHelper& vh) override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;

 private:
  engine::UIVertex Coloured(engine::UIVertex v, engine::Color32 colour) const;
  engine::UIVertex Centre(const engine::UIVertex& a, const engine::UIVertex& b, engine::Color32 colour) const;

  std::vector<engine::UIVertex> stream_;  // reused between rebuilds
};

}  // namespace quarle
