#pragma once
// Conversions between a transform's local space and world space, and the vector helpers
// they need. The player's transforms compose position, rotation and scale per level without
// shear, so the inverse is exact: undo the parent's position, rotation, then scale.

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace quarle::engine {

inline constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
inline float SqrMagnitude(Vector2 v) { return v.x * v.x + v.y * v.y; }
inline float Magnitude(Vector2 v) { return std::sqrt(SqrMagnitude(v)); }

// The angle between two directions in degrees, 0..180, computed in single precision as the
// engine does (arc cosine of the clamped normalised dot product, 57.29578 degrees per
// radian); 0 when the product of their lengths is below 1e-15.
float Angle(Vector3 from, Vector3 to);
float Angle(Vector2 from, Vector2 to);
// Angle(from, to) signed: positive counter-clockwise (from the x axis towards the y axis);
// collinear directions count as positive.
float SignedAngle(Vector2 from, Vector2 to);
// The rotation that turns +z towards `forward` with +y as close to `up` as it can be;
// the identity for a zero `forward`.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});

// A point of `t`'s local space in world space.
Vector3 TransformPoint(const Transform& t, Vector3 local);
// A world point in `t`'s local space. A zero scale on an axis maps that axis to 0.
Vector3 InverseTransformPoint(const Transform& t, Vector3 world);
// Whether a zero scale on x or y, on `t` or any parent, flattens `t`'s x-y plane to a line
// or a point: such an element covers nothing on screen and must never take a pointer.
bool IsFlattened(const Transform& t);
// A direction of `t`'s local space in world space (rotation only).
Vector3 TransformDirection(const Transform& t, Vector3 local);
// The world direction of `t`'s local +z axis (where a camera looks, where a UI face points).
Vector3 Forward(const Transform& t);
// Sets the world rotation by adjusting the local rotation under the parent.
void SetWorldRotation(Transform& t, Quaternion world);
// Turns `t` so that its +z axis points at a world point, keeping +y towards `up`.
void LookAt(Transform& t, Vector3 worldPoint, Vector3 up = {0, 1, 0});
// Turns `t` by `degrees` about a world axis through its own position.
void RotateAroundWorldAxis(Transform& t, Vector3 axis, float degrees);

}  // namespace quarle::engine
