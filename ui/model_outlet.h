#pragma once
// Names the parts of a 3D model for the game code, which cannot hold references into a
// template: each entry pairs a node name with the node. The name index is built from the
// list on the first lookup; entries added to the list afterwards are not seen.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/core/transform.h"

namespace quarle {

struct ModelOutletInfo {
  std::string NodeName;
  engine::ObjectRef<engine::Transform> transform;
};

class ModelOutlet : public engine::ComponentOf<ModelOutlet> {
 public:
  ModelOutlet() = default;
  // A copy builds its own index, over its own nodes.
  ModelOutlet(const ModelOutlet& other);

  std::vector<ModelOutletInfo> OutletInfos;

  // The node registered under `name`, or nullptr. With two entries of one name the first
  // one counts.
  engine::Transform* GetNode(const std::string& name);
  // The component of type T on that node, or nullptr.
  template <typename T>
  T* GetComponent(const std::string& name) {
    engine::Transform* node = GetNode(name);
    return node != nullptr ? node->gameObject()->GetComponent<T>() : nullptr;
  }
  using engine::Component::GetComponent;

  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  bool indexed_ = false;
  std::unordered_map<std::string, engine::ObjectRef<engine::Transform>> index_;
};

}  // namespace quarle
