/*
 * Converts between screen points and a rectangle's plane, in world or local space. Screen points
 * become a ray, the ray is cut with the plane, and the world point is mapped back through the
 * transform. The containment test builds on these steps, so they share one treatment of a null
 * camera.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/ui/transform_space.h"

namespace quarle::engine {

std::array<Vector3, 4> RectTransformUtility::GetLocalCorners(const RectTransform& rt) {
  const Rect r = rt.rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransformUtility::GetWorldCorners(const RectTransform& rt) {
  std::array<Vector3, 4> corners = GetLocalCorners(rt);
  for (Vector3& c : corners) c = TransformPoint(rt, c);
  return corners;
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, Vector2 screenPoint) {
  if (cam != nullptr) return cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  // The overlay ray starts at z -100, so a rectangle at z 0 is met at distance 100.
  return {{screenPoint.x, screenPoint.y, -100}, {0, 0, 1}};
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
  if (cam == nullptr) return {world.x, world.y};
  const Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& world) {
  const Ray ray = ScreenPointToRay(cam, screenPoint);
  const Vector3 normal = Forward(rt);
  const float denom = Dot(normal, ray.direction);
  // Guards the division below: a ray almost parallel to the plane has no usable crossing, and
  // world is left unwritten.
  if (std::fabs(denom) < 1e-6f) return false;
  // The sign is not tested: an overlay rectangle at z -150 gives -50 and still yields the point's
  // x and y.
  const float distance = Dot(normal, rt.position() - ray.origin) / denom;
  world = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rt, screenPoint, cam, world)) return false;
  const Vector3 p = InverseTransformPoint(rt, world);
  local = {p.x, p.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint,
                                                        const Camera* cam) {
  // Rejected before the point is mapped back through the transform, so a flattened rectangle
  // contains nothing.
  if (IsFlattened(rt)) return false;
  Vector2 local;
  // local is set only when the conversion succeeds, so the order of the two operands matters.
  return ScreenPointToLocalPointInRectangle(rt, screenPoint, cam, local) && rt.rect().Contains(local);
}

void RectTransformUtility::StretchOverParent(RectTransform& rt) {
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  // Offsets are written after the anchors, so zero is their final value.
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
}

}  // namespace quarle::engine
