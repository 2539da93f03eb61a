#pragma once
// Finds the graphics of one canvas under a pointer. It sits on the canvas's object and
// tests the graphics whose nearest canvas is that canvas: enabled, raycast targets, drawn,
// the point inside their rectangle, and accepted by their raycast filters. Hits come out
// top-most first (the later in drawing order, the higher). A nested canvas needs its own
// raycaster for its graphics to be hit.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_data.h"

namespace quarle::engine {

class Canvas;

class GraphicRaycaster : public ComponentOf<GraphicRaycaster> {
 public:
  GraphicRaycaster() = default;
  GraphicRaycaster(const GraphicRaycaster& other) = default;
  ~GraphicRaycaster() override;

  // Graphics seen from behind (turned away from the camera) are not hit.
  bool ignoreReversedGraphics = true;

  Canvas* canvas() const;
  Camera* eventCamera() const;
  // Appends this canvas's hits for the pointer, top-most first.
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) const;

  // Enabled raycasters in the order they were enabled.
  static const std::vector<GraphicRaycaster*>& all();

  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
};

}  // namespace quarle::engine
