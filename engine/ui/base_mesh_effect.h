#pragma once
// Base of the components that rewrite the vertices of the graphic on their object (text
// gradients, outlines). Enabling, disabling or removing one makes the graphic rebuild.

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace quarle::engine {

class BaseMeshEffect : public Component, public IMeshModifier {
 public:
  Graphic* graphic() const { return GetComponent<Graphic>(); }

  void OnEnable() override { Touch(); }
  void OnDisable() override { Touch(); }
  void OnDestroy() override { Touch(); }

 protected:
  BaseMeshEffect() = default;
  BaseMeshEffect(const BaseMeshEffect& other) = default;

 private:
  void Touch() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
  }
};

}  // namespace quarle::engine
