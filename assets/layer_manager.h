#pragma once
// Gives a screen element that has its own canvas a sorting layer and order: the layer named
// after the UI node the screen sits in, at the node's base order plus the element's own
// `layer`, or a fixed layer and order of its own (`customLayer`).

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/canvas.h"

namespace quarle {

class LayerManager : public engine::ComponentOf<LayerManager> {
 public:
  // The canvas of the same element, taken again whenever the component is enabled.
  engine::ObjectRef<engine::Canvas> canvas;
  int layer = 0;
  // Kept for the game code; the layer operations do not read it.
  bool rayCaster = true;
  bool customLayer = false;
  std::string sortingLayer;

  // Switches the canvas's sorting override on and sets its sorting layer and order.
  void SetLayer(const std::string& UINode, int baselayer);

  void OnEnable() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
