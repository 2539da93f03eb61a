#pragma once
// A polygon-shaped hit area (see PolygonHitImage) that, with an event camera, tests the
// point's viewport coordinates (0..1 across the camera's view) against the polygon.

#include "ui/polygon_hit_image.h"

namespace quarle {

class UIPolygonImage : public engine::ComponentOf<UIPolygonImage, PolygonHitImage> {
 public:
  UIPolygonImage() = default;
  UIPolygonImage(const UIPolygonImage& other) = default;

 protected:
  engine::Vector2 PolygonPoint(engine::Vector2 screenPoint, const engine::Camera& eventCamera) const override;
};

}  // namespace quarle
