/*
 * Keeps a component's enabled flag, its OnEnable and OnDisable calls and its removal in step with
 * the game object that owns it.
 */
#include "engine/core/component.h"

#include "engine/core/lifecycle_guard.h"
#include "engine/core/player.h"
#include "engine/core/transform.h"

namespace quarle::engine {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform* Component::transform() const {
  return gameObject_ != nullptr ? gameObject_->transform() : nullptr;
}

void Component::Update() {
  if (Player* player = Player::Current()) player->LeavePhase(this, Player::kUpdateList);
}

void Component::LateUpdate() {
  if (Player* player = Player::Current()) player->LeavePhase(this, Player::kLateUpdateList);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or under an inactive object, just the flag changes and no hook runs.
  if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (enabled && !enableDelivered_) {
    // Recorded before the hook, so a SetEnabled(false) made inside OnEnable still gets its
    // OnDisable.
    enableDelivered_ = true;
    Guarded([&] { OnEnable(); });
  } else if (!enabled && enableDelivered_) {
    enableDelivered_ = false;
    Guarded([&] { OnDisable(); });
  }
}

void Component::DestroyNow() {
  // An unattached component has no object to release it, so it deletes itself.
  if (gameObject_ == nullptr) {
    delete this;
    return;
  }
  gameObject_->RemoveComponent(this);
}

}  // namespace quarle::engine
