/*
 * Owns the root objects and replaces them on a load. Roots enter through AdoptRoot and leave
 * through ReleaseRoot, which hands ownership to the caller, or nullptr for an object that is not a
 * root here.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/document.h"

namespace quarle::engine {

Scene::~Scene() { Clear(); }

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
  root->scene_ = this;
  root->parent_ = nullptr;
  roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::Load(const nlohmann::json& document) {
  // Checked before anything is destroyed, so a document of the wrong shape leaves the current
  // scene intact.
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
    throw std::runtime_error("scene document has no \"objects\" array");
  // Destroy what does not survive; by id, since an OnDestroy may destroy other roots.
  std::vector<int> doomed;
  for (const auto& root : roots_)
    if (!root->persistent()) doomed.push_back(root->GetInstanceID());
  for (int id : doomed)
    if (Object* o = Object::FindById(id)) Object::DestroyImmediate(o);
  name_ = document.value("name", std::string("Scene"));
  for (const auto& object : document["objects"]) BuildFromDocument(object, nullptr);
}

// Rereads the last root each time, since a destruction may change the list; the loop ends only
// because destroyed roots leave roots_.
void Scene::Clear() {
  while (!roots_.empty()) Object::DestroyImmediate(roots_.back().get());
}

}  // namespace quarle::engine
