#pragma once
// Base of the invisible, polygon-shaped hit areas (UIPolygonImage, NonRectangularButtonImage):
// an image that draws nothing and lets a pointer hit it only where the 2D polygon collider
// on its element holds the point (found on first use; without one nothing is inside).
// Points outside pass to what lies behind. Subclasses say which point is tested: over an
// overlay canvas (no event camera) both test the screen point itself.

#include "engine/core/object_ref.h"
#include "engine/ui/image.h"
#include "engine/ui/polygon_collider_2d.h"

namespace quarle {

class PolygonHitImage : public engine::Image {
 public:
  engine::PolygonCollider2D* areaPolygon();
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) override;

 protected:
  PolygonHitImage() = default;
  // A copy finds its own element's polygon.
  PolygonHitImage(const PolygonHitImage& other) : Image(other) {}

  // The point tested against the polygon for a screen point seen through `eventCamera`.
  virtual engine::Vector2 PolygonPoint(engine::Vector2 screenPoint,
                                       const engine::Camera& eventCamera) const = 0;
  void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }

 private:
  engine::ObjectRef<engine::PolygonCollider2D> areaPolygon_;
};

}  // namespace quarle
