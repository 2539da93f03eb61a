#pragma once
// Colours every glyph of a text from top to bottom: the glyph's top edge colorTop, its
// bottom edge colorBottom. Works on the triangle stream, six vertices a glyph (top-left,
// top-right, bottom-right, bottom-right, bottom-left, top-left), and hands the graphic that
// stream back.

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/ui_vertex.h"

namespace quarle {

class TextVerticalGradientTwoColor
    : public engine::ComponentOf<TextVerticalGradientTwoColor, engine::BaseMeshEffect> {
 public:
  TextVerticalGradientTwoColor() = default;
  TextVerticalGradientTwoColor(const TextVerticalGradientTwoColor& other) = default;

  engine::Color colorTop{1, 0, 0, 1};
  engine::Color colorBottom{0, 1, 0, 1};

  void ModifyMesh(engine::VertexHelper& vh) override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;

 private:
  std::vector<engine::UIVertex> stream_;  // reused between rebuilds
};

}  // namespace quarle
