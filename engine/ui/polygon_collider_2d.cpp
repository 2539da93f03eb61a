/*
 * Tests points and rays against a flat polygon by bringing both into the object's local space,
 * where one even-odd test decides. The points stay relative to the offset, so each caller
 * subtracts it first.
 */
#include "engine/ui/polygon_collider_2d.h"

#include <nlohmann/json.hpp>

#include "engine/ui/transform_space.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {

bool PolygonCollider2D::PolygonContains(const std::vector<Vector2>& polygon, Vector2 p) {
  if (polygon.size() < 3) return false;
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    // The strict comparison on both ends skips level edges, so the division never meets a zero
    // height. For (0,0), (1,0), (0,1) and p (0.25, 0.25), only the slanted edge, crossed at x
    // 0.75, toggles.
    const Vector2 a = polygon[i], b = polygon[j];
    // Edges that cross the horizontal line through p, left of p, toggle the answer.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
  const Transform& t = *transform();
  if (IsFlattened(t)) return false;
  const Vector3 local = InverseTransformPoint(t, {worldPoint.x, worldPoint.y, t.position().z});
  return PolygonContains(points, Vector2{local.x, local.y} - offset);
}

bool PolygonCollider2D::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Transform& t = *transform();
  if (IsFlattened(t)) return false;
  const Vector3 normal = Forward(t);
  const float facing = Dot(ray.direction, normal);
  if (facing == 0) return false;
  // Distance along the ray to the plane: from z 0 along +z to a plane at z 5 it is 5. A negative
  // value means the plane lies behind the origin.
  const float distance = Dot(t.position() - ray.origin, normal) / facing;
  if (distance < 0 || distance > maxDistance) return false;
  const Vector3 point = ray.GetPoint(distance);
  const Vector3 local = InverseTransformPoint(t, point);
  if (!PolygonContains(points, Vector2{local.x, local.y} - offset)) return false;
  hit.collider = const_cast<PolygonCollider2D*>(this);
  hit.distance = distance;
  hit.point = point;
  return true;
}

void PolygonCollider2D::ReadFields(const nlohmann::json& f, DocumentReader& /*reader*/) {
  if (f.contains("offset")) offset = ReadVector2(f["offset"], offset);
  if (!f.contains("points")) return;
  // A given list replaces the old points; without the key they stay.
  points.clear();
  for (const nlohmann::json& p : f["points"]) points.push_back(ReadVector2(p, {}));
}

}  // namespace quarle::engine
