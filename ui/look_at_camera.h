#pragma once
// Keeps an element turned towards a target every frame (a sprite facing the viewer); with
// IsLootAtMain the target is the main camera, found when the component is created.

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/transform.h"

namespace quarle {

class LookAtCamera : public engine::ComponentOf<LookAtCamera> {
 public:
  LookAtCamera() = default;

  engine::ObjectRef<engine::Transform> target;
  bool IsLootAtMain = false;

  void Awake() override;
  void Update() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace quarle
