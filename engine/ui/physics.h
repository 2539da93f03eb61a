#pragma once
// Ray casts against the world's colliders (see Collider).
//
//   RaycastHit hit;
//   if (Physics::Raycast(Camera::main()->ScreenPointToRay({x, y, 0}), hit)) ... hit.collider ...

#include <limits>

#include "engine/ui/collider.h"

namespace quarle::engine {

struct Physics {
  // The nearest hit among the enabled colliders on active objects; false when none is hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace quarle::engine
