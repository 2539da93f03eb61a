#include "engine/ui/mouse_events.h"

#include <utility>
#include <vector>

#include "engine/core/lifecycle_guard.h"
#include "engine/core/object_ref.h"
#include "engine/core/time.h"
#include "engine/ui/camera.h"
#include "engine/ui/physics.h"

namespace quarle::engine {
namespace {

struct MouseState {
  int finger = -1;  // the finger acting as the mouse, -1 while none is down
  ObjectRef<GameObject> pressed;
};

MouseState& State() {
  static MouseState state;
  return state;
}

// Handlers may destroy objects: each component is looked up again before it is called.
template <typename Handler>
void Send(GameObject* target, void (Handler::*method)()) {
  if (target == nullptr) return;
  std::vector<std::pair<ObjectRef<Component>, Handler*>> handlers;
  for (const auto& c : target->components())
    if (auto* h = dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get(), h);
  for (auto& [ref, handler] : handlers) {
    const Component* c = ref.Get();
    if (c != nullptr && c->isActiveAndEnabled()) Guarded([&, h = handler] { (h->*method)(); });
  }
}

GameObject* HitAt(Vector2 screen) {
  const Camera* cam = Camera::main();
  if (cam == nullptr) return nullptr;
  RaycastHit hit;
  if (!Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y, 0}), hit, cam->farClipPlane))
    return nullptr;
  const Collider* c = hit.collider.Get();
  return c != nullptr ? c->gameObject() : nullptr;
}

}  // namespace

GameObject* MouseEvents::pressed() { return State().pressed.Get(); }

void MouseEvents::Step() {
  MouseState& s = State();
  const int count = Input::touchCount();
  // The player reports every finger on the screen each frame: a mouse finger missing from
  // the list belongs to a player that is gone.
  bool mouseFingerPresent = false;
  for (int i = 0; i < count; ++i) mouseFingerPresent |= Input::GetTouch(i).fingerId == s.finger;
  if (!mouseFingerPresent) s = {};
  for (int i = 0; i < count; ++i) {
    const Touch t = Input::GetTouch(i);
    if (s.finger < 0 && t.phase == TouchPhase::Began) {
      s.finger = t.fingerId;
      s.pressed = HitAt(t.position);
      Send(s.pressed.Get(), &IMouseDownHandler::OnMouseDown);
      continue;  // the press frame has no drag
    }
    if (t.fingerId != s.finger) continue;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      const ObjectRef<GameObject> released = s.pressed;
      s = {};
      Send(released.Get(), &IMouseUpHandler::OnMouseUp);
    } else if (t.phase != TouchPhase::Began) {
      Send(s.pressed.Get(), &IMouseDragHandler::OnMouseDrag);
    }
  }
}

}  // namespace quarle::engine
