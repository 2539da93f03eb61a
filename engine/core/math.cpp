/*
 * Implements the quaternion rotations and their conversion to and from Euler angles. Angles are
 * degrees at the interface and radians inside. The rotation formulas expect unit quaternions,
 * which AngleAxis produces and nothing here renormalises.
 */
#include "engine/core/math.h"

#include <numbers>

namespace quarle::engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign, so -90 becomes 270.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -0.000001 rounds to exactly 360 after the addition, which the range
  // excludes.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const float len = axis.magnitude();
  // A zero axis gives no direction and would divide by zero below.
  if (len == 0) return identity();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
  const Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
  const Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
  // The right-hand factor acts on a vector first, hence z, x, y.
  return qy * qx * qz;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = q v q*, expanded.
  const float tx = 2 * (y * v.z - z * v.y);
  const float ty = 2 * (z * v.x - x * v.z);
  const float tz = 2 * (x * v.y - y * v.x);
  return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
          v.z + w * tz + (x * ty - y * tx)};
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): rotation order z, x, y.
  const float sinX = 2 * (w * x - y * z);
  float ex;
  // Rounding can push the sine just past 1, where asin returns NaN.
  if (std::fabs(sinX) >= 1)
    ex = std::copysign(std::numbers::pi_v<float> / 2, sinX);
  else
    ex = std::asin(sinX);
  // The x angle comes from asin and stays within 90 degrees of zero, so other angles may return as
  // a different triple for the same rotation: Euler(120, 0, 0) reads back as about (60, 180, 180).
  const float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
  const float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

}  // namespace quarle::engine
