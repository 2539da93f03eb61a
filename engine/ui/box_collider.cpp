#include "engine/ui/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/ui/transform_space.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

float At(const Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Transform& t = *transform();
  // The ray in the box's local space: there the box is axis-aligned (transforms have no
  // shear). A flattened box (a zero scale) cannot be hit.
  const Vector3 s = t.lossyScale();
  if (s.x == 0 || s.y == 0 || s.z == 0) return false;
  const Vector3 origin = InverseTransformPoint(t, ray.origin);
  const Vector3 direction = InverseTransformPoint(t, ray.origin + ray.direction) - origin;
  const Vector3 lo = center - size * 0.5f;
  const Vector3 hi = center + size * 0.5f;
  float enter = 0, leave = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    const float o = At(origin, a), d = At(direction, a);
    if (d == 0) {
      if (o < At(lo, a) || o > At(hi, a)) return false;
      continue;
    }
    float t0 = (At(lo, a) - o) / d, t1 = (At(hi, a) - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  // `enter` counts lengths of the unit world direction, so it is the world distance.
  if (enter > maxDistance) return false;
  hit.collider = const_cast<BoxCollider*>(this);
  hit.distance = enter;
  hit.point = ray.GetPoint(enter);
  return true;
}

void BoxCollider::ReadFields(const nlohmann::json& f, DocumentReader& /*reader*/) {
  if (f.contains("center")) center = ReadVector3(f["center"], center);
  if (f.contains("size")) size = ReadVector3(f["size"], size);
}

}  // namespace quarle::engine
