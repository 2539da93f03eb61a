#pragma once
// A box-shaped collider: `size` around `center`, in its object's local space (so it turns
// and scales with the object).

#include "engine/ui/collider.h"

namespace quarle::engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider& other) = default;

  Vector3 center{};
  Vector3 size{1, 1, 1};

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
};

}  // namespace quarle::engine
