/*
 * Creates, finds, moves, copies and destroys scene objects, and delivers the lifecycle calls of
 * their components along the way. Ownership runs down the tree through unique pointers, with the
 * scene holding the roots, so a move detaches an object from one owner and hands it to the next.
 * The cached hierarchy flag is refreshed over a subtree before the hooks of an activity change
 * run; awoken_ and enableDelivered_ on each component then decide which calls are due. Hooks may
 * change the tree while it is walked, hence the loops by index.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/lifecycle_guard.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"

namespace quarle::engine {
namespace {

// Creating or copying an object needs a running player, so this throws where Find merely returns
// nullptr.
Scene& CurrentScene() {
  Player* player = Player::Current();
  if (player == nullptr) throw std::logic_error("no player is running: create a Player before scene objects");
  return player->scene();
}

// Matches the first segment against the roots and leaves the rest to Transform::Find:
// "Canvas/Root/Top" looks for "Root/Top" below an active root "Canvas". Roots may share a name, so
// a miss under one goes on to the next.
GameObject* FindByPath(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : roots) {
    if (root->name() != first || !root->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Transform* t = root->transform()->Find(path.substr(slash + 1))) {
      if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  return nullptr;
}

GameObject* FindByName(GameObject* object, std::string_view name) {
  // Nothing below an inactive object is active in the hierarchy, so the whole branch is skipped.
  if (!object->activeInHierarchy()) return nullptr;
  if (object->name() == name) return object;
  for (const auto& child : object->children())
    if (GameObject* found = FindByName(child.get(), name)) return found;
  return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name, TransformKind kind) : Object(std::move(name)) {
  std::unique_ptr<Transform> t;
  if (kind == TransformKind::Rect)
    t = std::make_unique<RectTransform>();
  else
    t = std::make_unique<Transform>();
  // components_ owns the transform; transform_ is only a plain pointer into it.
  transform_ = t.get();
  t->gameObject_ = this;
  t->awoken_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components: the owning containers are moved out before they are
  // walked, so a destructor that looks at its parent sees a consistent object.
  auto children = std::move(children_);
  children.clear();
  auto components = std::move(components_);
  components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent, TransformKind kind) {
  // Fetched first, so a missing player throws before any object exists.
  Scene& scene = CurrentScene();
  std::unique_ptr<GameObject> object(new GameObject(std::move(name), kind));
  GameObject* raw = object.get();
  raw->scene_ = &scene;
  if (parent != nullptr) {
    raw->parent_ = parent->gameObject();
    // activeSelf_ starts true, so the parent's state alone decides the flag.
    raw->activeInHierarchy_ = raw->parent_->activeInHierarchy_;
    parent->gameObject()->children_.push_back(std::move(object));
  } else {
    scene.AdoptRoot(std::move(object));
  }
  return raw;
}

GameObject* GameObject::Find(std::string_view name) {
  Player* player = Player::Current();
  if (player == nullptr || name.empty()) return nullptr;
  const auto& roots = player->scene().roots();
  if (name.find('/') != std::string_view::npos) return FindByPath(roots, name);
  for (const auto& root : roots)
    if (GameObject* found = FindByName(root.get(), name)) return found;
  return nullptr;
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

void GameObject::RefreshActiveInHierarchy(bool whole) {
  const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // A child's flag depends only on its own activeSelf_ and on this flag, so when this one stays
  // the same the walk can stop here.
  if (active == activeInHierarchy_ && !whole) return;
  activeInHierarchy_ = active;
  for (const auto& child : children_) child->RefreshActiveInHierarchy(whole);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy();
  activeSelf_ = active;
  // The whole subtree sees its new state before the first OnEnable or OnDisable runs.
  RefreshActiveInHierarchy();
  // Under an inactive parent the effective state was false and stays false, so no hook is due.
  // ActivateTree delivers them once the parent becomes active.
  if (!parentActive) return;
  if (active)
    ActivateTree();
  else
    DeactivateTree();
}

void GameObject::ActivateTree() {
  // Parents before children; a component added or removed meanwhile is handled by its
  // own Attach/Remove, so walk by index.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->awoken_) {
      // Set before the call: an Awake that switches the object off and on again re-enters this
      // walk and must not be awoken twice.
      c->awoken_ = true;
      Guarded([&] { c->Awake(); });
      if (!activeInHierarchy()) return;  // Awake deactivated us
    }
    // enableDelivered_ pairs the hooks: OnEnable is not repeated until an OnDisable has cleared
    // the flag.
    if (c->enabled_ && !c->enableDelivered_) {
      c->enableDelivered_ = true;
      Guarded([&] { c->OnEnable(); });
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->ActivateTree();
}

// Runs in the opposite order to activation, children before the components of their parent. A
// child with activeSelf_ false was inactive already and is skipped.
void GameObject::DeactivateTree() {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->DeactivateTree();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enableDelivered_) {
      c->enableDelivered_ = false;
      Guarded([&] { c->OnDisable(); });
    }
  }
}

// Takes ownership and registers the component for frame calls before its Awake. On an inactive
// object Awake and OnEnable wait for ActivateTree. Returns nullptr when Awake destroyed the
// component.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  if (Player* player = Player::Current()) player->RegisterBehaviour(raw);
  if (activeInHierarchy()) {
    raw->awoken_ = true;
    Guarded([&] { raw->Awake(); });
    // Awake may have destroyed the component or deactivated the object.
    if (Object::FindById(raw->GetInstanceID()) == nullptr) return nullptr;
    // The flag is tested again because an Awake that toggled the object may already have had
    // OnEnable delivered through ActivateTree.
    if (raw->enabled_ && activeInHierarchy() && !raw->enableDelivered_) {
      raw->enableDelivered_ = true;
      Guarded([&] { raw->OnEnable(); });
    }
  }
  return raw;
}

// The component stays registered and owned while OnDisable and OnDestroy run, and is freed last.
// One that never awoke gets no OnDestroy.
void GameObject::RemoveComponent(Component* component) {
  if (component == transform_) return;  // a transform goes with its object only
  if (component->enableDelivered_) {
    component->enableDelivered_ = false;
    Guarded([&] { component->OnDisable(); });
  }
  if (component->awoken_) Guarded([&] { component->OnDestroy(); });
  if (Player* player = Player::Current()) player->UnregisterBehaviour(component);
  // Looked up only after the hooks, which may have added or removed components and so shifted its
  // position.
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c.get() == component; });
  if (it != components_.end()) {
    // Moved out before the erase, so the destructor runs when components_ no longer holds the
    // entry.
    auto owned = std::move(*it);
    components_.erase(it);
  }
}

void GameObject::DestroyNow() {
  // Tell every component of the subtree (children first) before anything is freed.
  if (activeInHierarchy()) DeactivateTree();
  struct Notify {
    static void Run(GameObject& o) {
      for (std::size_t i = 0; i < o.children_.size(); ++i) Run(*o.children_[i]);
      for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        // Like RemoveComponent, this never sends OnDestroy to the transform.
        if (c->awoken_ && c != o.transform_) Guarded([&] { c->OnDestroy(); });
        if (Player* player = Player::Current()) player->UnregisterBehaviour(c);
      }
    }
  };
  Notify::Run(*this);
  std::unique_ptr<GameObject> self = Detach();
  // Frees this object, so no member may be touched after it.
  self.reset();
}

// Hands ownership to the caller and leaves activeInHierarchy_ as it was; Reparent refreshes it
// after the new owner is in place.
std::unique_ptr<GameObject> GameObject::Detach() {
  if (parent_ == nullptr) return scene_ != nullptr ? scene_->ReleaseRoot(this) : nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

void GameObject::Reparent(GameObject* parent) {
  if (parent == parent_) return;
  // Walks from the new parent up to its root, which also catches an object parented to itself. It
  // runs before any change, so a throw leaves the hierarchy intact.
  for (GameObject* p = parent; p != nullptr; p = p->parent_)
    if (p == this) throw std::invalid_argument("cannot parent an object under its own descendant");
  // Read before the move, since only a difference between the old and new state calls for enable
  // or disable hooks.
  const bool wasActive = activeInHierarchy();
  std::unique_ptr<GameObject> self = Detach();
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    persistent_ = false;
    scene_->AdoptRoot(std::move(self));
  }
  RefreshActiveInHierarchy();
  const bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) DeactivateTree();
  if (!wasActive && nowActive) ActivateTree();
  TellParentChanged();
}

bool GameObject::TellComponents(void (Component::*hook)()) {
  // By index and by id: a handler may add or remove components, or destroy the object.
  const int id = GetInstanceID();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    Guarded([c, hook] { (c->*hook)(); });
    if (Object::FindById(id) == nullptr) return false;
  }
  return true;
}

void GameObject::TellParentChanged() {
  // A false result means this object is gone, so children_ must not be read after it.
  if (!activeInHierarchy() || !TellComponents(&Component::OnTransformParentChanged)) return;
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->TellParentChanged();
}

void GameObject::DontDestroyOnLoad() {
  if (parent_ != nullptr) transform_->SetParent(nullptr, true);
  // Set after the move, because Reparent clears the flag on an object it makes a root.
  persistent_ = true;
}

// Copies the subtree and records each original object and component with its copy in `map`. The
// caller owns the result. No hook runs here, and references inside the copies are left for
// RemapReferences.
GameObject* GameObject::CloneTree(const GameObject& original, CloneMap& map) {
  std::unique_ptr<GameObject> copy(new GameObject(original.name(), TransformKind::Plain));
  // Drops the transform made by the constructor; the clone of the original's transform replaces it
  // below, whichever kind it is.
  copy->components_.clear();
  copy->activeSelf_ = original.activeSelf_;
  copy->scene_ = original.scene_;
  map[&original] = copy.get();
  for (const auto& c : original.components_) {
    std::unique_ptr<Component> cc = c->Clone();
    // The unique pointer frees the part of this copy built so far when this throws.
    if (!cc) throw std::runtime_error("component of object '" + original.name() + "' cannot be copied");
    map[c.get()] = cc.get();
    cc->gameObject_ = copy.get();
    if (c.get() == original.transform_) copy->transform_ = static_cast<Transform*>(cc.get());
    copy->components_.push_back(std::move(cc));
  }
  for (const auto& child : original.children_) {
    GameObject* childCopy = CloneTree(*child, map);
    childCopy->parent_ = copy.get();
    copy->children_.emplace_back(childCopy);
  }
  return copy.release();
}

// Works in a fixed order: clone the whole tree, remap references, register for frame calls, attach
// to the parent or scene, refresh the flags, then activate. Awake therefore finds the copy
// complete and in place.
GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
  if (original == nullptr) throw std::invalid_argument("Instantiate: the original object is null");
  CloneMap map;
  std::unique_ptr<GameObject> copy(CloneTree(*original, map));
  // Only the top object is renamed, "Button" to "Button(Clone)"; its descendants keep their names.
  copy->SetName(original->name() + "(Clone)");
  // Needs the finished map, as a component may refer to an object that was cloned after it.
  // Entries that are game objects fail the cast and are passed over.
  for (auto& [from, to] : map)
    if (auto* c = dynamic_cast<Component*>(to)) c->RemapReferences(map);
  // Register the copies for frame calls, then deliver Awake/OnEnable as for a new object.
  Player* player = Player::Current();
  struct Register {
    static void Run(GameObject& o, Player* p) {
      for (auto& c : o.components_)
        if (c.get() != o.transform_ && p != nullptr) p->RegisterBehaviour(c.get());
      for (auto& child : o.children_) Run(*child, p);
    }
  };
  Register::Run(*copy, player);
  GameObject* raw = copy.get();
  Scene& scene = CurrentScene();
  raw->scene_ = &scene;
  if (parent != nullptr) {
    raw->parent_ = parent->gameObject();
    parent->gameObject()->children_.push_back(std::move(copy));
  } else {
    scene.AdoptRoot(std::move(copy));
  }
  // CloneTree copies activeSelf_ but leaves activeInHierarchy_ at its initial true. Under an
  // active parent an active root already agrees, so a walk that stops there would leave an
  // inactive child marked active; `whole` visits them all.
  raw->RefreshActiveInHierarchy(true);
  if (raw->activeInHierarchy()) raw->ActivateTree();
  return raw;
}

}  // namespace quarle::engine
