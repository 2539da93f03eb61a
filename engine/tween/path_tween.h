#pragma once
// A tween of a position along waypoints at constant speed: straight segments (Linear) or a
// Catmull-Rom curve through every waypoint (its ends use the end points as their own
// neighbours). The path is the waypoints as given: the object jumps to the first one when
// the tween starts, so put its current position first to start from where it stands.
// OnWaypointChange(i) runs when waypoint i is reached in the direction of travel: 0 at the
// start, then 1, 2, ...; a yoyo's backward pass reports them in reverse order.

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween_core.h"

namespace quarle::engine {

enum class PathType { Linear, CatmullRom };

// The geometry: points sampled along the path and their distances from the start.
class TweenPath {
 public:
  TweenPath() = default;
  // `resolution`: samples per curved segment (straight segments need none).
  TweenPath(std::vector<Vector3> waypoints, PathType type, int resolution);

  float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  // Distance from the start to waypoint i.
  float WaypointDistance(int i) const { return waypointDistance_.at(static_cast<std::size_t>(i)); }
  int waypointCount() const { return static_cast<int>(waypoints_.size()); }
  Vector3 PointAtDistance(float distance) const;
  // The point at a fraction of the length (0..1).
  Vector3 PointAt(double fraction) const { return PointAtDistance(static_cast<float>(fraction * length())); }

 private:
  std::vector<Vector3> waypoints_;
  std::vector<Vector3> samples_;
  std::vector<float> cumulative_;  // per sample
  std::vector<float> waypointDistance_;
};

class PathTween final : public TweenCore {
 public:
  PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
            std::vector<Vector3> waypoints, PathType type, int resolution);
  const TweenPath& path() const { return path_; }
  // From: runs the path from its last waypoint back to the first.
  void ApplyFrom(bool relative) override;

 protected:
  void Startup() override {}
  void Apply(double eased, int loopIndex) override;

 private:
  std::function<Vector3()> getter_;
  std::function<void(Vector3)> setter_;
  TweenPath path_;
  bool reversed_ = false;
  int lastWaypoint_ = -1;  // the waypoint reached last
  int lastLoop_ = -1;
};

}  // namespace quarle::engine
