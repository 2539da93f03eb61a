#pragma once
// The UI's two masks, as templates name them:
//   RectMask2D   the object's children are drawn only inside its rectangle; masks nested in
//                masks intersect.
//   Mask         the object's children are drawn only where its own graphic (the Image or
//                RawImage beside it) is opaque; `showMaskGraphic` says whether that graphic is
//                drawn itself. Its rectangle clips the children too.
// A pointer outside the visible part of a masked graphic does not hit it (the raycaster
// asks MaskedOut). Rotated masks clip to their rectangle's bounding box on the screen.
//
//   {"type": "RectMask2D"}
//   {"type": "Mask", "fields": {"showMaskGraphic": false}}

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace quarle::engine {

class Camera;
class Graphic;

class RectMask2D : public ComponentOf<RectMask2D> {};

class Mask : public ComponentOf<Mask> {
 public:
  bool showMaskGraphic = true;
  // The graphic beside the mask that gives its shape, or nullptr.
  Graphic* graphic() const;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
};

// The screen rectangle (pixels from the bottom-left corner) that the masks above `graphic`
// leave visible, seen through `camera` (nullptr: an overlay canvas); nothing when no mask is
// above it. An empty rectangle when the masks leave nothing.
std::optional<Rect> MaskClip(const Graphic& graphic, const Camera* camera);

// The nearest enabled graphic mask above `graphic` (not its own), or nullptr.
const Mask* MaskAbove(const Graphic& graphic);

// True when `screenPoint` lies where the masks above `graphic` hide it.
bool MaskedOut(const Graphic& graphic, Vector2 screenPoint, const Camera* camera);

}  // namespace quarle::engine
