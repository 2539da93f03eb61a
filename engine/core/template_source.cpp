/*
 * Makes copies from the asset if there is one, otherwise from the scene object while it lives;
 * with neither, the name is empty and the copy is nullptr.
 */
#include "engine/core/template_source.h"

#include "engine/core/document.h"

namespace quarle::engine {

std::string TemplateSource::name() const {
  if (asset_) return asset_->name();
  if (GameObject* o = object_.Get()) return o->name();
  return {};
}

GameObject* TemplateSource::Instantiate(Transform* parent) const {
  if (asset_) {
    GameObject* copy = BuildFromDocument(asset_->document, parent);
    copy->SetName(asset_->name() + "(Clone)");
    return copy;
  }
  if (GameObject* o = object_.Get()) return GameObject::Instantiate(o, parent);
  return nullptr;
}

}  // namespace quarle::engine
