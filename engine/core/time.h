#pragma once
// Game time of the current player (see Player): scaled, single precision, fixed per frame.

#include "engine/core/player.h"

namespace quarle::engine {

struct Time {
  static float time() { return P() ? P()->time() : 0.0f; }
  static float deltaTime() { return P() ? P()->deltaTime() : 0.0f; }
  static float unscaledTime() { return P() ? P()->unscaledTime() : 0.0f; }
  static float unscaledDeltaTime() { return P() ? P()->unscaledDeltaTime() : 0.0f; }
  static float timeScale() { return P() ? P()->timeScale() : 1.0f; }
  // The longest step deltaTime takes in one frame (before the time scale).
  static float maximumDeltaTime() { return P() ? P()->maximumDeltaTime() : 1.0f / 3.0f; }
  static void SetTimeScale(float scale) {
    if (P()) P()->SetTimeScale(scale);
  }
  static int frameCount() { return P() ? P()->frameCount() : 0; }
  static double realtimeSinceStartup() { return P() ? P()->realtimeSinceStartup() : 0.0; }

 private:
  static Player* P() { return Player::Current(); }
};

struct Input {
  // The escape key is the Android back key.
  static bool GetKey(KeyCode key) { return Player::Current() && Player::Current()->GetKey(key); }
  static bool GetKeyDown(KeyCode key) { return Player::Current() && Player::Current()->GetKeyDown(key); }
  static bool GetKeyUp(KeyCode key) { return Player::Current() && Player::Current()->GetKeyUp(key); }
  static int touchCount() {
    return Player::Current() ? static_cast<int>(Player::Current()->touches().size()) : 0;
  }
  // Needs a current player and an index from 0 to touchCount() - 1. Another index, negative ones
  // included since the cast makes them huge, throws std::out_of_range.
  static Touch GetTouch(int i) { return Player::Current()->touches().at(static_cast<std::size_t>(i)); }
};

// Values of Screen's sleep time-out besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

struct Screen {
  static int width() { return Player::Current() ? Player::Current()->device().screenWidth : 0; }
  static int height() { return Player::Current() ? Player::Current()->device().screenHeight : 0; }
  // Returns a copy, so changing the result does not alter the device profile.
  static std::vector<Rect> cutouts() {
    return Player::Current() ? Player::Current()->device().cutouts : std::vector<Rect>{};
  }
  static int sleepTimeout() {
    return Player::Current() ? Player::Current()->sleepTimeout : SleepTimeout::SystemSetting;
  }
  static void SetSleepTimeout(int value) {
    if (Player::Current()) Player::Current()->sleepTimeout = value;
  }
};

}  // namespace quarle::engine
