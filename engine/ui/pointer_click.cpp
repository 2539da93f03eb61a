/*
 * Simulates a tap on a UI object in two steps. AimAt brings layout up to date, projects the
 * object's centre to the screen and records what a pointer there would hit, throwing when no aim
 * is possible. Queue then sends the touch, and the caller can check ReachesTarget in between,
 * since a covered target is not an error.
 */
#include "engine/ui/pointer_click.h"

#include <stdexcept>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform_utility.h"

namespace quarle::engine {
namespace {

// Disabled canvases are skipped, so the search goes on to an enabled one further up.
Canvas* NearestEnabledCanvas(GameObject& target) {
  for (GameObject* o = &target; o != nullptr; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->enabled()) return c;
  return nullptr;
}

std::string Point(Vector2 p) {
  // The casts drop the fraction: (12.7, 3.2) prints as (12, 3).
  return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}

}  // namespace

// A hit on a descendant counts too, such as a label inside a button. With no hit the loop does not
// run and the result is false.
bool PointerClick::Aim::ReachesTarget() const {
  const GameObject* t = target.Get();
  for (const GameObject* o = hit.Get(); o != nullptr; o = o->parent())
    if (o == t) return true;
  return false;
}

PointerClick::Aim PointerClick::AimAt(GameObject& target) {
  EventSystem* events = EventSystem::current();
  if (events == nullptr) throw std::runtime_error("no enabled event system takes pointer input");
  if (!target.activeInHierarchy()) throw std::runtime_error("the object is inactive");
  const RectTransform* rect = target.rectTransform();
  if (rect == nullptr) throw std::runtime_error("the object is not a UI object (no rectangle transform)");
  const Canvas* canvas = NearestEnabledCanvas(target);
  if (canvas == nullptr) throw std::runtime_error("the object is under no enabled canvas");

  // Layout changed since the last frame (a screen just attached) must be current.
  Canvas::ForceUpdateCanvases();
  const auto corners = RectTransformUtility::GetWorldCorners(*rect);
  // The midpoint of two opposite corners is the centre even when the rectangle is rotated.
  const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  Aim aim;
  aim.target = &target;
  aim.screenPoint = RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), centre);
  const Vector2 p = aim.screenPoint;
  // The upper bounds are exclusive: on a screen 100 wide, x 99.5 passes and 100 does not.
  if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(Screen::width()) ||
      p.y >= static_cast<float>(Screen::height()))
    throw std::runtime_error("its centre " + Point(p) + " lies off the screen");

  PointerEventData data(events);
  data.position = p;
  std::vector<RaycastResult> hits;
  events->RaycastAll(data, hits);
  // Only the first result counts; an empty list leaves the hit unset.
  if (!hits.empty()) aim.hit = hits.front().gameObject;
  return aim;
}

void PointerClick::Queue(const Aim& aim, int fingerId) {
  Player* player = Player::Current();
  if (player == nullptr) return;
  // Began and Ended share one finger and one point, so the touch never moves between them.
  player->QueueTouch({fingerId, aim.screenPoint, TouchPhase::Began});
  player->QueueTouch({fingerId, aim.screenPoint, TouchPhase::Ended});
}

}  // namespace quarle::engine
