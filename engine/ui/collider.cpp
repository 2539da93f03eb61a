/*
 * Keeps the list of enabled colliders that all() hands out, and registers the mouse event step
 * with the frame pump when a collider is enabled.
 */
#include "engine/ui/collider.h"

#include <algorithm>

#include "engine/core/frame_pump.h"
#include "engine/ui/mouse_events.h"

namespace quarle::engine {
namespace {

std::vector<Collider*>& Enabled() {
  static std::vector<Collider*> list;
  return list;
}

}  // namespace

// The list holds raw pointers, so a collider destroyed without OnDisable must leave it here.
Collider::~Collider() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Collider*>& Collider::all() { return Enabled(); }

void Collider::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  // Mouse events are only worth looking for once something can be hit.
  FramePump::Register(&MouseEvents::Step);
}

void Collider::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace quarle::engine
