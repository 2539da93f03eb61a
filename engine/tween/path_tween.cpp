/*
 * Moves a position along waypoints by distance travelled. TweenPath's constructor samples the path
 * once and stores the running distance of each sample; PathTween::Apply turns eased progress into
 * a distance, passes the point found there to the setter, then reports the waypoints reached since
 * the previous call. The last waypoint and loop index carry that reporting state from call to
 * call.
 */
#include "engine/tween/path_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle_guard.h"

namespace quarle::engine {
namespace {

// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the bend between them.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

}  // namespace

TweenPath::TweenPath(std::vector<Vector3> waypoints, PathType type, int resolution)
    : waypoints_(std::move(waypoints)) {
  if (waypoints_.empty()) return;
  resolution = std::max(1, resolution);
  samples_.push_back(waypoints_.front());
  cumulative_.push_back(0);
  waypointDistance_.push_back(0);
  const std::size_t n = waypoints_.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const int steps = type == PathType::Linear ? 1 : resolution;
    for (int s = 1; s <= steps; ++s) {
      Vector3 p;
      // The last step takes the waypoint itself, so rounding cannot move it off the path. A linear
      // segment has just this one step and never evaluates the curve.
      if (s == steps) {
        p = waypoints_[i + 1];
      } else {
        const Vector3& p0 = waypoints_[i == 0 ? 0 : i - 1];
        const Vector3& p3 = waypoints_[std::min(i + 2, n - 1)];
        p = CatmullRom(p0, waypoints_[i], waypoints_[i + 1], p3, static_cast<float>(s) / steps);
      }
      // Must come before p is stored, while samples_.back() is still the previous sample. Lengths
      // are sums of straight chords.
      cumulative_.push_back(cumulative_.back() + (p - samples_.back()).magnitude());
      samples_.push_back(p);
    }
    waypointDistance_.push_back(cumulative_.back());
  }
}

Vector3 TweenPath::PointAtDistance(float d) const {
  if (samples_.empty()) return {};
  if (d <= 0 || samples_.size() == 1) return samples_.front();
  if (d >= cumulative_.back()) return samples_.back();
  // For d strictly between 0 and the total, hi is at least 1 and in range. With distances 0, 2, 6
  // and d = 3, hi is 2, lo is 1 and t is 0.25.
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
  const std::size_t hi = static_cast<std::size_t>(it - cumulative_.begin());
  const std::size_t lo = hi - 1;
  const float span = cumulative_[hi] - cumulative_[lo];
  const float t = span > 0 ? (d - cumulative_[lo]) / span : 0;
  return samples_[lo] + (samples_[hi] - samples_[lo]) * t;
}

PathTween::PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     std::vector<Vector3> waypoints, PathType type, int resolution)
    : getter_(std::move(getter)), setter_(std::move(setter)), path_(std::move(waypoints), type, resolution) {}

void PathTween::ApplyFrom(bool /*relative*/) {
  reversed_ = true;
  fromApplied_ = true;
  if (path_.waypointCount() > 0) setter_(path_.PointAt(1));
}

void PathTween::Apply(double eased, int loopIndex) {
  const int n = path_.waypointCount();
  if (n == 0) return;
  const double progress = reversed_ ? 1 - eased : eased;
  const float d = static_cast<float>(progress * path_.length());
  setter_(path_.PointAtDistance(d));

  // A restarted loop begins again at the first waypoint.
  if (loopIndex != lastLoop_ && loopType != LoopType::Yoyo && lastLoop_ >= 0) lastWaypoint_ = -1;
  lastLoop_ = loopIndex;
  if (!onWaypointChange) return;
  // Absorbs float rounding, so a waypoint that d misses by a hair still counts as reached.
  constexpr float kSlack = 1e-4f;
  const bool backward = lastWaypoint_ >= 0 && d < path_.WaypointDistance(lastWaypoint_) - kSlack;
  // Each reached waypoint is reported once, in travel order; the callback may kill the tween.
  if (!backward) {
    // Starting one past the last index makes the first decrement below report n - 1.
    if (lastWaypoint_ < 0 && reversed_) lastWaypoint_ = n;  // a From path starts at the end
    if (reversed_) {
      while (lastWaypoint_ - 1 >= 0 && path_.WaypointDistance(lastWaypoint_ - 1) >= d - kSlack &&
             TargetAlive()) {
        --lastWaypoint_;
        Guarded([&] { onWaypointChange(lastWaypoint_); });
      }
      return;
    }
    // One large step can pass several waypoints: with distances 0, 2, 5, 9, waypoint 0 reported
    // last and d = 6, this reports 1, then 2, and stops.
    while (lastWaypoint_ + 1 < n && path_.WaypointDistance(lastWaypoint_ + 1) <= d + kSlack &&
           TargetAlive()) {
      ++lastWaypoint_;
      Guarded([&] { onWaypointChange(lastWaypoint_); });
    }
    return;
  }
  // Reached once d has dropped behind the last reported waypoint, as on a yoyo's return. With
  // distances 0, 2, 5, waypoint 2 reported last and d = 1.5, it reports 1 only.
  while (lastWaypoint_ - 1 >= 0 && path_.WaypointDistance(lastWaypoint_ - 1) >= d - kSlack && TargetAlive()) {
    --lastWaypoint_;
    Guarded([&] { onWaypointChange(lastWaypoint_); });
  }
}

}  // namespace quarle::engine
