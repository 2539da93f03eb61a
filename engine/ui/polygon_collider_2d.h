#pragma once
// A flat collider: a polygon (its points, in order, around `offset`) in the x-y plane of
// its object. OverlapPoint tests a world point as flat physics does, by its x and y; a ray
// hits it where it crosses the object's plane inside the polygon.
//   {"type": "PolygonCollider2D", "fields": {"offset": [0, 0], "points": [[0, 0], [1, 0], [0, 1]]}}

#include <vector>

#include "engine/ui/collider.h"

namespace quarle::engine {

class PolygonCollider2D : public ComponentOf<PolygonCollider2D, Collider> {
 public:
  PolygonCollider2D() = default;
  PolygonCollider2D(const PolygonCollider2D& other) = default;

  Vector2 offset{};
  std::vector<Vector2> points;

  // The point (world x, y) lies inside the polygon (even-odd rule: a point on an edge may
  // fall either way). False for fewer than three points.
  bool OverlapPoint(Vector2 worldPoint) const;
  // The same test on a point of the polygon's own plane (local x, y, offset not applied).
  static bool PolygonContains(const std::vector<Vector2>& polygon, Vector2 point);

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
};

}  // namespace quarle::engine
