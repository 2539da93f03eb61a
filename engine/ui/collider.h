#pragma once
// Base of the shapes that presses hit in the world: the targets of mouse events (a model
// turned by dragging it) and polygon-shaped hit areas. Enabled colliders on active objects
// take part in Physics::Raycast.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/ui/camera.h"

namespace quarle::engine {

class Collider;

struct RaycastHit {
  ObjectRef<Collider> collider;
  Vector3 point{};
  float distance = 0;  // along the ray, in world units
};

class Collider : public Component {
 public:
  ~Collider() override;

  // Where `ray` first meets the shape, no further than `maxDistance`; false when it misses.
  virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

  // Enabled colliders, in the order they were enabled.
  static const std::vector<Collider*>& all();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  Collider(const Collider& other) = default;
};

}  // namespace quarle::engine
