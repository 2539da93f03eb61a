#pragma once
// Rectangle math of the UI: corners of a rectangle transform, and screen points turned into
// points on a rectangle. A null camera means screen-space overlay: world units are screen
// pixels and the view looks along +z.

#include <array>

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/camera.h"

namespace quarle::engine {

struct RectTransformUtility {
  // Corners in the order bottom-left, top-left, top-right, bottom-right.
  static std::array<Vector3, 4> GetLocalCorners(const RectTransform& rt);
  static std::array<Vector3, 4> GetWorldCorners(const RectTransform& rt);

  static Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint);
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);
  // Where the screen point's ray meets the rectangle's plane. False when the ray runs
  // parallel to the plane.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                 const Camera* cam, Vector3& world);
  // The same point in the rectangle's local space (its origin is the pivot).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                 const Camera* cam, Vector2& local);
  // Left and bottom edges inside, right and top edges outside.
  static bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint, const Camera* cam);

  // Anchors (0,0)-(1,1) and zero offsets: the rectangle covers its parent exactly.
  static void StretchOverParent(RectTransform& rt);
};

}  // namespace quarle::engine
