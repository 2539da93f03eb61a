#pragma once
// What an object copy is made from: an object template asset (a document loaded from a
// bundle or the resource folder) or a live scene object. Either way Instantiate makes a new
// hierarchy named "<name>(Clone)".

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"

namespace quarle::engine {

class TemplateSource {
 public:
  TemplateSource() = default;
  TemplateSource(std::shared_ptr<GameObjectTemplate> asset) : asset_(std::move(asset)) {}  // NOLINT
  TemplateSource(GameObject* object) : object_(object) {}                                  // NOLINT

  // False when empty, or when the scene object it names was destroyed.
  bool valid() const { return asset_ != nullptr || object_.Get() != nullptr; }
  std::string name() const;
  // A new copy under `parent` (or as a root); nullptr when not valid.
  GameObject* Instantiate(Transform* parent = nullptr) const;
  const std::shared_ptr<GameObjectTemplate>& asset() const { return asset_; }
  GameObject* object() const { return object_.Get(); }

 private:
  std::shared_ptr<GameObjectTemplate> asset_;
  ObjectRef<GameObject> object_;
};

}  // namespace quarle::engine
