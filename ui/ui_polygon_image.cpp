/*
 * Maps a screen point through the event camera with depth zero and keeps only x and y for the hit
 * test.
 */
#include "ui/ui_polygon_image.h"

#include "engine/ui/camera.h"

namespace quarle {

engine::Vector2 UIPolygonImage::PolygonPoint(engine::Vector2 screenPoint,
                                             const engine::Camera& eventCamera) const {
  const engine::Vector3 viewport = eventCamera.ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0});
  return {viewport.x, viewport.y};
}

}  // namespace quarle
