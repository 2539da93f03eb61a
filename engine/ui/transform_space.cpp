/*
 * Converts points, directions and rotations between a transform's space and the world, and
 * measures angles. Points go out by scale, rotation, then translation, and come back in the
 * reverse order. LookAt gets its rotation from LookRotation and, like RotateAroundWorldAxis,
 * applies it through SetWorldRotation, which turns it into a local one. No state is kept between
 * calls.
 */
#include "engine/ui/transform_space.h"

#include <algorithm>
#include <cmath>

namespace quarle::engine {
namespace {
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

constexpr float kRad2Deg = 57.29578f;
constexpr float kShortest = 1e-15f;

// `lengths` is the product of both lengths. Rounding can push the quotient just past 1, where acos
// would give NaN, hence the clamp.
float AngleFromDot(float dot, float lengths) {
  if (lengths < kShortest) return 0;
  return std::acos(std::clamp(dot / lengths, -1.0f, 1.0f)) * kRad2Deg;
}

// Lengths up to 1e-5 give the zero vector, which LookRotation tests for.
Vector3 Normalized(Vector3 v) {
  const float len = v.magnitude();
  return len > 1e-5f ? v * (1 / len) : Vector3{};
}
}  // namespace

float Angle(Vector3 from, Vector3 to) {
  return AngleFromDot(Dot(from, to), std::sqrt(Dot(from, from) * Dot(to, to)));
}

float Angle(Vector2 from, Vector2 to) {
  return AngleFromDot(from.x * to.x + from.y * to.y, std::sqrt(SqrMagnitude(from) * SqrMagnitude(to)));
}

// From (1, 0) to (0, -1) the cross product is -1, so the result is -90.
float SignedAngle(Vector2 from, Vector2 to) {
  const float cross = from.x * to.y - from.y * to.x;
  return Angle(from, to) * (cross >= 0 ? 1.0f : -1.0f);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = Normalized(forward);
  if (f == Vector3{}) return Quaternion::identity();
  Vector3 r = Normalized(Cross(up, f));
  // The helper axis must not be parallel to f, or the cross product would vanish again; x serves
  // unless f lies mostly along it.
  if (r == Vector3{}) {
    // Looking straight along `up`: any right angle to it will do.
    r = Normalized(Cross(std::fabs(f.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 0, 1}, f));
  }
  const Vector3 u = Cross(f, r);
  // The rotation matrix has the columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  // Each branch takes its root from a quaternion component that is not near zero, since the others
  // are divided by it. Facing (0, 0, -1) with +y up gives the diagonal -1, 1, -1: trace -1, the
  // m11 branch, s = 4 and q = (0, 1, 0, 0), a half turn about y.
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    const float s = 0.5f / std::sqrt(trace + 1);
    q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = 2 * std::sqrt(1 + m00 - m11 - m22);
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = 2 * std::sqrt(1 + m11 - m00 - m22);
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = 2 * std::sqrt(1 + m22 - m00 - m11);
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

Vector3 TransformPoint(const Transform& t, Vector3 local) {
  return t.position() + t.rotation() * local.Scale(t.lossyScale());
}

Vector3 InverseTransformPoint(const Transform& t, Vector3 world) {
  // Inverse only negates x, y and z, so the rotation must have unit length.
  const Vector3 rel = Inverse(t.rotation()) * (world - t.position());
  const Vector3 s = t.lossyScale();
  return {SafeDiv(rel.x, s.x), SafeDiv(rel.y, s.y), SafeDiv(rel.z, s.z)};
}

bool IsFlattened(const Transform& t) {
  const Vector3 s = t.lossyScale();
  return s.x == 0 || s.y == 0;
}

Vector3 TransformDirection(const Transform& t, Vector3 local) { return t.rotation() * local; }

Vector3 Forward(const Transform& t) { return t.rotation() * Vector3{0, 0, 1}; }

void SetWorldRotation(Transform& t, Quaternion world) {
  const Transform* p = t.parent();
  // World rotation is parent times local, so the parent's part is cancelled from the left.
  t.SetLocalRotation(p == nullptr ? world : Inverse(p->rotation()) * world);
}

void LookAt(Transform& t, Vector3 worldPoint, Vector3 up) {
  const Vector3 forward = worldPoint - t.position();
  // A point at the transform's own position gives no direction; the rotation is kept instead of
  // becoming LookRotation's identity.
  if (forward == Vector3{}) return;
  SetWorldRotation(t, LookRotation(forward, up));
}

void RotateAroundWorldAxis(Transform& t, Vector3 axis, float degrees) {
  // Multiplying on the left turns about the world's axis; on the right it would be the transform's
  // own.
  SetWorldRotation(t, Quaternion::AngleAxis(degrees, axis) * t.rotation());
}

}  // namespace quarle::engine
