#pragma once
// The loaded scene: it owns the root objects. Loading another scene destroys every root
// that was not marked to survive scene loads.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace quarle::engine {

class Scene {
 public:
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // Destroys the roots that do not survive scene loads, then builds the objects of the
  // scene document {"name": ..., "objects": [object documents]}. Throws
  // std::runtime_error with the reason for a document that cannot be read.
  void Load(const nlohmann::json& document);
  // Destroys every object, persistent ones included (the player shuts down).
  void Clear();

 private:
  friend class GameObject;
  void AdoptRoot(std::unique_ptr<GameObject> root);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* root);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace quarle::engine
