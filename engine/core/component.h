#pragma once
// A component lives on one game object and receives the player's lifecycle calls:
// Awake (when its object is first active) -> OnEnable -> Start (before its first frame)
// -> Update (frame phase) -> LateUpdate (late-frame phase) -> OnDisable -> OnDestroy,
// plus focus and quit notifications.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"

namespace quarle::engine {

class GameObject;
class Transform;
class DocumentReader;

// Original -> copy, for every object of an instantiated hierarchy.
using CloneMap = std::unordered_map<const Object*, Object*>;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // These two do nothing and tell the player so: a component whose type has no step of its
  // own leaves that phase at its first call, so a component without per-frame work costs no
  // frame anything. An override does its own work and never calls these.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationQuit() {}
  // The rectangle of this object changed size or pivot: its own values, or those of a
  // parent it stretches with. Only objects active in the hierarchy are told.
  virtual void OnRectTransformDimensionsChange() {}
  // This object, or one above it, moved to another parent. Only objects active in the
  // hierarchy are told.
  virtual void OnTransformParentChanged() {}

  // A copy for Instantiate, or nullptr when the type cannot be copied.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // After a hierarchy was copied: point references into the original hierarchy at the copies.
  virtual void RemapReferences(const CloneMap& /*map*/) {}
  // Reads the component's fields from a scene or template document.
  virtual void ReadFields(const nlohmann::json& /*fields*/, DocumentReader& /*reader*/) {}

 protected:
  Component() = default;
  Component(const Component& other);

 private:
  friend class GameObject;
  friend class Player;
  void DestroyNow() override;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable ran without a matching OnDisable
  bool isBehaviour_ = false;      // registered with the player for frame calls
  // Its index in each of the player's lists (all, not started, Update, LateUpdate); -1 when
  // it is not in that list.
  int playerSlots_[4] = {-1, -1, -1, -1};
};

// Gives a component type its copy for Instantiate through its copy constructor.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  using Base::Base;
};

}  // namespace quarle::engine

// GameObject completes Component::GetComponent.
#include "engine/core/game_object.h"
