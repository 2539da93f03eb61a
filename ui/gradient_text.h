#pragma once
// A vertical two-colour gradient over the whole height of a graphic: each vertex is coloured
// by its height between the lowest and the highest vertex, bottomColor at the bottom,
// topColor at the top, channels truncated to bytes. A graphic whose vertices all lie at one
// height (no span to divide by) takes topColor throughout.

#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/ui_vertex.h"

namespace quarle {

class GradientText : public engine::ComponentOf<GradientText, engine::BaseMeshEffect> {
 public:
  GradientText() = default;
  GradientText(const GradientText& other) = default;

  engine::Color32 topColor{255, 255, 255, 255};
  engine::Color32 bottomColor{0, 0, 0, 255};

  void ModifyMesh(engine::VertexHelper& vh) override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
