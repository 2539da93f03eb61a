#pragma once
// The Android device the bridge talks to, simulated in C++: it answers from the current
// player's DeviceProfile (app.json), holds the game's activity, and can answer calls with
// native messages, the way the real activity reports a purchase or an ad some time after
// it was asked. Answers are given by tests and by message scripts; without one, a call
// that starts a native flow stays unanswered, as it would on a device whose store never
// replies. Main thread.

#include <string>

#include "engine/android/android_java_object.h"
#include "engine/android/native_messages.h"
#include "engine/core/player.h"

namespace quarle::engine {

struct JavaCall;

class SimulatedDevice {
 public:
  // The game's activity class: the player's activity and the package installer.
  static constexpr const char* kActivityClass = "example.administrator.myapplication.MainActivity";
  static constexpr const char* kPlayerClass = "com.unity3d.player.UnityPlayer";

  // The current player's profile, or a default one when no player runs.
  static const DeviceProfile& Profile();
  static int ApiLevel() { return Profile().apiLevel; }

  // "currentActivity": the game's activity unless detached (a null reference then).
  static AndroidJavaObject CurrentActivity();
  static void SetCurrentActivity(AndroidJavaObject activity);

  // After every call of `method` on an object or class `className` (the activity class
  // when empty), sends `message` with "{0}", "{1}", ... in its text replaced by the
  // call's arguments as plain text. Returns an id for RemoveAnswer.
  static int AddAnswer(std::string className, std::string method, NativeMessage message);
  static void RemoveAnswer(int id);
  // Sends the answers of a recorded call; the call log runs it for every call.
  static void Answer(const JavaCall& call);

  // A fresh device: an empty call log, no queued messages, no answers, a new activity.
  static void Reset();
};

}  // namespace quarle::engine
