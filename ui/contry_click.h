#pragma once
// Markers on a globe that show only on the side facing the camera. The element is the
// globe's centre and its children are the markers: at creation they are all hidden and
// listed; when the component starts, the camera glides (1 s, in its parent's space) to
// earthStartPos; and after every frame a marker less than 15 degrees (seen from the centre)
// from the camera's direction is shown, any other hidden.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace quarle {

class ContryClick : public engine::ComponentOf<ContryClick> {
 public:
  static constexpr float kVisibleAngle = 15;

  ContryClick() = default;
  // A copy keeps the start position and camera; its markers are its own children.
  ContryClick(const ContryClick& other)
      : ComponentOf(other), earthStartPos(other.earthStartPos), cam(other.cam) {}

  engine::Vector3 earthStartPos{0, 4.04f, -8.67f};
  engine::ObjectRef<engine::Transform> cam;
  std::vector<engine::ObjectRef<engine::GameObject>> levelList;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace quarle
