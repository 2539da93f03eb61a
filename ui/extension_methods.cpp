/*
 * Shows, hides and resets objects through their transforms. Given a null pointer, the setters do
 * nothing and the visibility query answers false.
 */
#include "ui/extension_methods.h"

namespace quarle {

namespace {

// The engine's vector equality: squared distance below 1e-5 squared.
constexpr float kEqualSqrDistance = 9.9999994e-11f;

}  // namespace

void ExtensionMethods::SetVisible(engine::GameObject* obj, bool isVisible) {
  if (obj == nullptr) return;
  if (!obj->activeSelf()) obj->SetActive(true);
  // The earlier scale is not kept: an object scaled to 2 comes back at 1 after being hidden and
  // shown.
  obj->transform()->SetLocalScale(isVisible ? engine::Vector3::one() : engine::Vector3::zero());
}

bool ExtensionMethods::IsVisible(const engine::GameObject* obj) {
  if (obj == nullptr) return false;
  const engine::Vector3 s = obj->transform()->localScale();
  // Looks at scale alone, so an inactive object with scale 1 still counts as visible.
  return s.x * s.x + s.y * s.y + s.z * s.z >= kEqualSqrDistance;
}

void ExtensionMethods::ResetTransformation(engine::Transform* trans) {
  if (trans == nullptr) return;
  // The position is reset in world space but rotation and scale relative to the parent, so the
  // local position need not be zero afterwards.
  trans->SetPosition(engine::Vector3::zero());
  trans->SetLocalRotation(engine::Quaternion::identity());
  trans->SetLocalScale(engine::Vector3::one());
}

}  // namespace quarle
