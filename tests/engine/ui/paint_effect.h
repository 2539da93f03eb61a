#pragma once
// A mesh effect for tests: paints every vertex of its graphic one colour.

#include "engine/ui/base_mesh_effect.h"

namespace quarle::engine::testing {

class Paint : public ComponentOf<Paint, BaseMeshEffect> {
 public:
  Color32 colour{0, 255, 0, 255};
  void ModifyMesh(VertexHelper& vh) override {
    for (int i = 0; i < vh.currentVertCount(); ++i) {
      UIVertex v;
      vh.PopulateUIVertex(v, i);
      v.color = colour;
      vh.SetUIVertex(v, i);
    }
  }
};

}  // namespace quarle::engine::testing
