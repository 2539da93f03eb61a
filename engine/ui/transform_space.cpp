#include "engine/ui/transform_space.h"

namespace quarle::engine {
namespace {
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Vector3 TransformPoint(const Transform& t, Vector3 local) {
  return t.position() + t.rotation() * local.Scale(t.lossyScale());
}

Vector3 InverseTransformPoint(const Transform& t, Vector3 world) {
  const Vector3 rel = Inverse(t.rotation()) * (world - t.position());
  const Vector3 s = t.lossyScale();
  return {SafeDiv(rel.x, s.x), SafeDiv(rel.y, s.y), SafeDiv(rel.z, s.z)};
}

Vector3 TransformDirection(const Transform& t, Vector3 local) { return t.rotation() * local; }

Vector3 Forward(const Transform& t) { return t.rotation() * Vector3{0, 0, 1}; }

void SetWorldRotation(Transform& t, Quaternion world) {
  const Transform* p = t.parent();
  t.SetLocalRotation(p == nullptr ? world : Inverse(p->rotation()) * world);
}

}  // namespace quarle::engine
