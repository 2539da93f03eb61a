/*
 * Recolours the triangle stream in place and hands it back, without adding vertices. The gradient
 * colours replace the text's own, alpha included.
 */
#include "ui/text_vertical_gradient_two_color.h"

#include <nlohmann/json.hpp>

#include "engine/ui/ui_fields.h"

namespace quarle {

void TextVerticalGradientTwoColor::ModifyMesh(engine::VertexHelper& vh) {
  vh.GetUIVertexStream(stream_);
  const engine::Color32 top = engine::Color32::FromColor(colorTop);
  const engine::Color32 bottom = engine::Color32::FromColor(colorBottom);
  // An incomplete group at the end keeps its colours but is still handed back.
  for (std::size_t i = 0; i + 5 < stream_.size(); i += 6) {
    stream_[i].color = stream_[i + 1].color = stream_[i + 5].color = top;
    stream_[i + 2].color = stream_[i + 3].color = stream_[i + 4].color = bottom;
  }
  // Without this the recoloured stream would be added to the old mesh.
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream_);
}

void TextVerticalGradientTwoColor::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  if (f.contains("colorTop")) colorTop = engine::ReadColor(f["colorTop"], colorTop);
  if (f.contains("colorBottom")) colorBottom = engine::ReadColor(f["colorBottom"], colorBottom);
}

}  // namespace quarle
