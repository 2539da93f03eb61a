/*
 * Gives PolygonHitImage::IsRaycastLocationValid the point it tests when there is an event camera:
 * the world x and y, with the world depth dropped.
 */
#include "ui/non_rectangular_button_image.h"

#include "engine/ui/camera.h"

namespace quarle {

engine::Vector2 NonRectangularButtonImage::PolygonPoint(engine::Vector2 screenPoint,
                                                        const engine::Camera& eventCamera) const {
  const engine::Vector3 world = eventCamera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  return {world.x, world.y};
}

}  // namespace quarle
