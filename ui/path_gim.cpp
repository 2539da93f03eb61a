/*
 * Drives the figure from the callbacks of one endless path tween. SetData has to come before
 * SetAni, which builds the tween from the stored route. Each waypoint reached updates nowIndex and
 * starts the animation of the next leg; the end of a pass turns the figure or pauses it, then
 * flips reverse. Resume, called by hand or by the restart_ timer, works out the animation again
 * from nowIndex and reverse.
 */
#include "ui/path_gim.h"

#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "engine/tween/dotween.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/ui_fields.h"

namespace quarle {
namespace {

struct Facing {
  bool mirrored;
  int walk;
  int idle;
};
// Indexed by the value of AniType, so the rows must keep the order of the enum.
constexpr Facing kFacings[] = {{false, 0, 2}, {true, 1, 3}, {true, 0, 2}, {false, 1, 3}};

// An AniType can hold any integer, so this check has to come before kFacings is indexed.
bool Known(AniType type) {
  const auto v = static_cast<std::int32_t>(type);
  return v >= 0 && v <= 3;
}

// A whole number of seconds, 3 or 4.
int WaitSeconds() {
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_int_distribution<int>(3, 4)(random);
}

}  // namespace

// The figure, both tweens, isStart and nowIndex take their defaults, so a copy stands still until
// SetAni is called on it.
PathGim::PathGim(const PathGim& other)
    : ComponentOf(other),
      reverse(other.reverse),
      WayPoint(other.WayPoint),
      MoveTime(other.MoveTime),
      moveType(other.moveType),
      aniTypeArry(other.aniTypeArry) {}

void PathGim::SetData(bool _reverse, std::vector<engine::Vector3> _WayPoint, float _MoveTime,
                      MoveType _moveType, std::vector<AniType> _aniTypeArry) {
  reverse = _reverse;
  WayPoint = std::move(_WayPoint);
  MoveTime = _MoveTime;
  moveType = _moveType;
  aniTypeArry = std::move(_aniTypeArry);
}

void PathGim::SetAni(engine::GameObject* obj) {
  soldier = obj;
  if (obj == nullptr) return;
  spRender = obj->GetComponent<engine::SpriteRenderer>();
  animator = obj->GetComponent<engine::Animator>();
  // The callbacks hold a reference that can become empty, not `this`, so one that fires after the
  // component is gone does nothing.
  const engine::ObjectRef<PathGim> self(this);
  tween = engine::DOLocalPath(obj->transform(), WayPoint, MoveTime, engine::PathType::Linear, 10)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Yoyo)
              .SetLink(this)
              .OnWaypointChange([self](int index) {
                if (PathGim* g = self.Get()) g->OnWaypointChange(index);
              })
              .OnStepComplete([self] {
                if (PathGim* g = self.Get()) g->OnPassEnd();
              });
}

// The test for a negative index comes first: cast to size_t it would become a huge number. Callers
// going backwards pass index - 1, which is -1 at waypoint 0.
AniType PathGim::Entry(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= aniTypeArry.size())
    throw std::out_of_range("PathGim: no direction for waypoint " + std::to_string(index) + " of " +
                            std::to_string(aniTypeArry.size()));
  return aniTypeArry[static_cast<std::size_t>(index)];
}

void PathGim::OnWaypointChange(std::int32_t index) {
  nowIndex = index;
  // The very first notification starts the walk forwards whatever its index, also at waypoint 0,
  // which the range test below leaves out.
  if (isStart) {
    isStart = false;
    SetMoveAni(Entry(index), false);
    return;
  }
  // The first and the last waypoint are the end of a pass: OnPassEnd turns the figure.
  if (index > 0 && index < static_cast<std::int32_t>(WayPoint.size()) - 1) {
    // Entry k belongs to the leg between k and k + 1. With 4 waypoints, reaching 2 on the way back
    // starts the leg from 2 to 1, which is entry 1 played backwards.
    if (reverse)
      SetMoveAni(Entry(index - 1), true);
    else
      SetMoveAni(Entry(index), false);
  }
}

// Relies on nowIndex already being the waypoint at the end of the pass. With 4 waypoints a forward
// pass ends at 3 and turns into entry 2 backwards; a backward pass ends at 0 and turns into entry
// 0 forwards.
void PathGim::OnPassEnd() {
  if (moveType == MoveType::Wait) {
    SetIdleState(Entry(nowIndex), reverse);
    Pause(static_cast<float>(WaitSeconds()));
  } else if (!reverse) {
    SetMoveAni(Entry(nowIndex - 1), true);
  } else {
    SetMoveAni(Entry(nowIndex), false);
  }
  // Flipped last: the idle pose above still needs the old direction, while the later Resume needs
  // the new one.
  reverse = !reverse;
}

bool PathGim::SetMirror(AniType type) {
  if (!Known(type)) {
    if (engine::Animator* a = animator.Get()) a->SetInteger("Move", 0);
    return false;
  }
  if (engine::SpriteRenderer* r = spRender.Get()) r->flipX = kFacings[static_cast<int>(type)].mirrored;
  return true;
}

// Going backwards shows the opposite direction. RightUp (walk 1, not mirrored) becomes walk 0 with
// the same mirroring, which is the row of LeftDown; testType agrees, 3 - 3 = 0.
void PathGim::SetMoveAni(AniType type, bool back) {
  if (!SetMirror(type)) return;
  const int walk = kFacings[static_cast<int>(type)].walk;
  if (engine::Animator* a = animator.Get()) a->SetInteger("Move", back ? 1 - walk : walk);
  testType = back ? static_cast<AniType>(3 - static_cast<int>(type)) : type;
}

void PathGim::SetIdleState(AniType type, bool back) {
  if (!SetMirror(type)) return;
  const int idle = kFacings[static_cast<int>(type)].idle;
  // 5 - idle swaps 2 and 3, as 1 - walk swaps 0 and 1.
  if (engine::Animator* a = animator.Get()) a->SetInteger("Move", back ? 5 - idle : idle);
}

void PathGim::Pause(float seconds) {
  // An older timer is dropped first, or it would end the new pause too early.
  restart_.Kill();
  if (!gameObject()->activeInHierarchy()) return;
  tween.Pause();
  if (seconds <= 0) return;
  const engine::ObjectRef<PathGim> self(this);
  restart_ = engine::DOTween::DelayedCall(seconds, [self] {
               if (PathGim* g = self.Get()) g->Resume();
             }).SetLink(this);
}

void PathGim::Resume() {
  // After a Resume by hand the pending timer must not fire and restart the walking animation a
  // second time.
  restart_.Kill();
  if (reverse)
    SetMoveAni(Entry(nowIndex - 1), true);
  else
    SetMoveAni(Entry(nowIndex), false);
  tween.Play();
}

void PathGim::OnDestroy() {
  restart_.Kill();
  tween.Kill();
}

// A missing key keeps the present value; a list that is present replaces the old one whole.
void PathGim::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  reverse = f.value("reverse", reverse);
  MoveTime = f.value("MoveTime", MoveTime);
  moveType = engine::ReadEnum(f, "moveType", {"Back", "Wait"}, moveType);
  if (f.contains("WayPoint")) {
    WayPoint.clear();
    for (const nlohmann::json& p : f["WayPoint"]) WayPoint.push_back(engine::ReadVector3(p, {}));
  }
  if (f.contains("aniTypeArry")) {
    aniTypeArry.clear();
    // The position of a name in this list is cast to AniType, so the names must follow the enum's
    // order.
    for (const nlohmann::json& a : f["aniTypeArry"])
      aniTypeArry.push_back(
          static_cast<AniType>(engine::ReadEnumIndex(a, {"LeftDown", "LeftUp", "RightDown", "RightUp"}, 0)));
  }
}

}  // namespace quarle
