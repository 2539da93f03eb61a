#pragma once
// The stopwatch of the update's read-outs: it measures the player's unscaled frame time, which
// is real time in a paced run and exact time when a test steps frames by hand.

#include "engine/core/time.h"

namespace quarle {

class FrameStopwatch {
 public:
  FrameStopwatch() : last_(engine::Time::unscaledTime()) {}
  // Milliseconds since the last restart, then restarts.
  double Restart() {
    const float now = engine::Time::unscaledTime();
    const double elapsed = (static_cast<double>(now) - last_) * 1000.0;
    last_ = now;
    return elapsed;
  }

 private:
  double last_;
};

}  // namespace quarle
