/*
 * Finds the nearest hit by testing each active collider in turn.
 */
#include "engine/ui/physics.h"

namespace quarle::engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  bool any = false;
  for (const Collider* c : Collider::all()) {
    if (!c->isActiveAndEnabled()) continue;
    RaycastHit candidate;
    if (!c->Raycast(ray, maxDistance, candidate)) continue;
    // The first hit replaces whatever the caller passed in; on equal distances the earlier
    // collider stays.
    if (!any || candidate.distance < hit.distance) hit = candidate;
    any = true;
  }
  return any;
}

}  // namespace quarle::engine
