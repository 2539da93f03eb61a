#pragma once
// A scene object: a name, an active flag, a transform and components. It owns its
// components and its children; the scene owns the roots.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace quarle::engine {

class Transform;
class RectTransform;
class Scene;

enum class TransformKind { Plain, Rect };

class GameObject final : public Object {
 public:
  // A new active object, as a root of the current scene or as the last child of `parent`.
  static GameObject* Create(std::string name, Transform* parent = nullptr,
                            TransformKind kind = TransformKind::Plain);
  // The first object active in the hierarchy with that name (depth-first over the roots in
  // order); a name with '/' is a path from a root ("Canvas/Root/Top").
  static GameObject* Find(std::string_view name);
  // A deep copy of `original` (components, children) under `parent`, or as a root.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  // The rectangle transform of a UI object, or nullptr.
  RectTransform* rectTransform() const;
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every object above it; kept up to date by SetActive and re-parenting,
  // so reading it walks nothing.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  Scene* scene() const { return scene_; }

  // Keeps the object (a root; a child is moved to the root first) when a scene loads.
  void DontDestroyOnLoad();
  bool persistent() const { return persistent_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  // Components of type T on this object and its descendants, depth-first, parents first;
  // objects inactive in the hierarchy are skipped unless `includeInactive`.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Calls `hook` on each component in order, each call guarded as a lifecycle call. False
  // when a call destroyed the object: the caller must not touch it any more.
  bool TellComponents(void (Component::*hook)());

 private:
  friend class Transform;
  friend class Component;
  friend class Scene;
  GameObject(std::string name, TransformKind kind);
  Component* Attach(std::unique_ptr<Component> component);
  void DestroyNow() override;
  void RemoveComponent(Component* component);
  // Moves this object (and ownership of it) under `parent`, or to the scene roots.
  void Reparent(GameObject* parent);
  std::unique_ptr<GameObject> Detach();
  // Lifecycle propagation when activeInHierarchy changes.
  void ActivateTree();
  void DeactivateTree();
  // OnTransformParentChanged to every component of the active subtree.
  void TellParentChanged();
  // Brings activeInHierarchy_ of this object and those below it in line with the active
  // flags; `whole` recomputes every object below, else a subtree that already agrees stops
  // the walk.
  void RefreshActiveInHierarchy(bool whole = false);
  static GameObject* CloneTree(const GameObject& original, CloneMap& map);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace quarle::engine

namespace quarle::engine {
template <typename T>
T* Component::GetComponent() const {
  return gameObject_ != nullptr ? gameObject_->template GetComponent<T>() : nullptr;
}
// Asked of every component three times a frame by the player.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}
}  // namespace quarle::engine

// Most users of a game object walk its transform.
#include "engine/core/transform.h"
