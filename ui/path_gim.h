#pragma once
// Walks a figure along a route of waypoints, forth and back for ever: a path tween of the
// figure's local position (straight legs, linear, MoveTime seconds a pass, endless yoyo).
// Each leg plays the figure's walking animation in the leg's direction (the animator's
// integer "Move") and mirrors its sprite to match; at the ends of the route the figure turns
// back at once (Back) or idles there for 3 or 4 seconds first (Wait).
//
//   gim->SetData(false, route, 12.0f, MoveType::Wait, {AniType::RightDown, AniType::RightUp, ...});
//   gim->SetAni(soldier);   // starts walking; Pause(seconds) / Resume() stop and restart it
//
// Directions (AniType):  mirrored  walking  idle   (travelled backwards: walking 0 <-> 1,
//   LeftDown  0           no         0        2     idle 2 <-> 3, the mirroring as forwards)
//   LeftUp    1           yes        1        3
//   RightDown 2           yes        0        2
//   RightUp   3           no         1        3
// Entry k of aniTypeArry is the direction of the leg from waypoint k to k + 1 and the facing
// while idling at waypoint k; there must be one per waypoint (an index past the array is an
// std::out_of_range error of the call that needed it).

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/animator.h"
#include "engine/ui/sprite_renderer.h"

namespace quarle {

enum class AniType : std::int32_t { LeftDown = 0, LeftUp = 1, RightDown = 2, RightUp = 3 };
enum class MoveType : std::int32_t { Back = 0, Wait = 1 };

class PathGim : public engine::ComponentOf<PathGim> {
 public:
  PathGim() = default;
  // A copy keeps the route, not the figure nor its movement.
  PathGim(const PathGim& other);

  engine::Tween tween;
  engine::ObjectRef<engine::GameObject> soldier;
  engine::ObjectRef<engine::SpriteRenderer> spRender;
  engine::ObjectRef<engine::Animator> animator;
  bool reverse = false;
  std::vector<engine::Vector3> WayPoint;
  float MoveTime = 0;
  MoveType moveType = MoveType::Back;
  std::vector<AniType> aniTypeArry;
  bool isStart = true;
  std::int32_t nowIndex = 0;
  AniType testType = AniType::LeftDown;

  void SetData(bool _reverse, std::vector<engine::Vector3> _WayPoint, float _MoveTime, MoveType _moveType,
               std::vector<AniType> _aniTypeArry);
  void SetAni(engine::GameObject* obj);
  void OnWaypointChange(std::int32_t index);
  void SetMoveAni(AniType type, bool back);
  void SetIdleState(AniType type, bool back);
  // Stops the figure; with seconds > 0 it walks on by itself after that long. Nothing while
  // the component's element is inactive.
  void Pause(float seconds);
  void Resume();

  void OnDestroy() override;
  // {"reverse": false, "WayPoint": [[x, y, z], ...], "MoveTime": 12, "moveType": "Wait",
  //  "aniTypeArry": ["RightDown", "RightUp", ...]}
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;

 private:
  // The end of each pass along the route.
  void OnPassEnd();
  AniType Entry(std::int32_t index) const;
  // Mirrors the figure for a direction; false for a value outside the table.
  bool SetMirror(AniType type);

  engine::Tween restart_;  // the pending timed Resume
};

}  // namespace quarle
