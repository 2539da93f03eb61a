#pragma once
// A click on a UI object as a finger makes it, for scripted and headless runs. The finger
// lands on the centre of the object's rectangle, as the camera of its canvas shows it on the
// screen; the press and the release are queued as one touch of the frame that takes input
// next, so the event system raycasts them and the pointer-down, pointer-up and click go to
// whatever is drawn on top there, exactly as for a real touch: a panel that covers the
// object takes the click, a button under it gets nothing.
//
//   const PointerClick::Aim aim = PointerClick::AimAt(*button);   // throws when impossible
//   if (!aim.ReachesTarget()) warn(...);                          // something else is on top
//   PointerClick::Queue(aim);

#include <string>

#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace quarle::engine {

class GameObject;

struct PointerClick {
  struct Aim {
    ObjectRef<GameObject> target;
    Vector2 screenPoint{};
    // The top-most object the raycast finds at the point now, or empty.
    ObjectRef<GameObject> hit;
    // The hit is the target or one of its descendants, whose events bubble up to it.
    bool ReachesTarget() const;
  };

  // Where a click on `target` lands and what it hits. Throws std::runtime_error saying why
  // no click can be made there: no enabled event system takes pointer input, the object is
  // inactive, has no rectangle transform or is under no enabled canvas, or its centre lies
  // off the screen.
  static Aim AimAt(GameObject& target);
  // Queues the press and the release at the aim's point with the current player.
  static void Queue(const Aim& aim, int fingerId = 0);
};

}  // namespace quarle::engine
