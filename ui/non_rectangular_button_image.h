#pragma once
// The hit area of a button of any shape (see PolygonHitImage): with an event camera the
// screen point becomes a world point (at depth 0 before the camera), whose x and y are tested
// against the polygon.

#include "ui/polygon_hit_image.h"

namespace quarle {

class NonRectangularButtonImage : public engine::ComponentOf<NonRectangularButtonImage, PolygonHitImage> {
 public:
  NonRectangularButtonImage() = default;
  NonRectangularButtonImage(const NonRectangularButtonImage& other) = default;

 protected:
  engine::Vector2 PolygonPoint(engine::Vector2 screenPoint, const engine::Camera& eventCamera) const override;
};

}  // namespace quarle
