/*
 * Copies whichever source is held: an asset is built from its document, a scene object is cloned
 * through its weak reference, and with neither available the name is empty and the copy nullptr.
 */
#include "engine/core/template_source.h"

#include <stdexcept>

#include "engine/core/document.h"

namespace quarle::engine {

std::string TemplateSource::name() const {
  if (asset_) return asset_->name();
  if (GameObject* o = object_.Get()) return o->name();
  return {};
}

GameObject* TemplateSource::Instantiate(Transform* parent) const {
  if (asset_) {
    GameObject* copy = nullptr;
    try {
      copy = BuildFromDocument(asset_->document, parent);
    } catch (const std::runtime_error& e) {
      // Name the bundle and template: the document's own error names only the object.
      const std::string from = asset_->bundle.empty() ? std::string() : "bundle '" + asset_->bundle + "', ";
      // For bundle "ui" and template "Door" the message begins: bundle 'ui', template 'Door':
      throw std::runtime_error(from + "template '" + asset_->name() + "': " + e.what());
    }
    copy->SetName(asset_->name() + "(Clone)");
    return copy;
  }
  if (GameObject* o = object_.Get()) return GameObject::Instantiate(o, parent);
  return nullptr;
}

}  // namespace quarle::engine
