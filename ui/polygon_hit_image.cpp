/*
 * Decides pointer hits by the collider of the image's own element.
 */
#include "ui/polygon_hit_image.h"

namespace quarle {

engine::PolygonCollider2D* PolygonHitImage::areaPolygon() {
  // Looked up again while the reference is empty, so a collider added after the first call is
  // still found.
  if (!areaPolygon_) areaPolygon_ = GetComponent<engine::PolygonCollider2D>();
  return areaPolygon_.Get();
}

bool PolygonHitImage::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) {
  const engine::PolygonCollider2D* polygon = areaPolygon();
  if (polygon == nullptr) return false;
  return polygon->OverlapPoint(eventCamera != nullptr ? PolygonPoint(screenPoint, *eventCamera)
                                                      : screenPoint);
}

}  // namespace quarle
