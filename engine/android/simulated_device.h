#pragma once
// The Android device the bridge talks to, simulated in C++: it answers from the current
// player's DeviceProfile (app.json), holds the game's activity, and can answer calls with
// native messages, the way the real activity reports a purchase or an ad some time after
// it was asked. Answers are given by tests and by message scripts, for every call of a
// method or for its n-th call only. A call that none of them covers gets the working
// phone's own answer (the store sells, the ad plays, the login succeeds) while the device
// acts as a working phone, as `quarle play` makes it; otherwise it stays unanswered, as on
// a device whose store never replies. Main thread.
//
//   SimulatedDevice::AddAnswer("", "GooglePay", {"SDKMgr", "OnBuyCancel", "user"}, 1);  // first call
//   SimulatedDevice::SetWorkingPhone(true);  // later calls: the phone's own purchase

#include <functional>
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
  // Every secret the working phone hands out (purchase tokens, access tokens, session keys)
  // begins with this, so that a test can tell that none of them reached a log.
  static constexpr const char* kSecretPrefix = "qsecret-";

  // The current player's profile, or a default one when no player runs.
  static const DeviceProfile& Profile();
  static int ApiLevel() { return Profile().apiLevel; }

  // "currentActivity": the game's activity unless detached (a null reference then).
  static AndroidJavaObject CurrentActivity();
  static void SetCurrentActivity(AndroidJavaObject activity);

  // After every call of `method` on an object or class `className` (the activity class
  // when empty), or only after its `callNumber`-th call (counting from 1 since Reset),
  // sends `message` with "{0}", "{1}", ... in its text replaced by the call's arguments as
  // plain text. Answers for the n-th call take the place of those for every call; several
  // answers for the same call are all sent, in the order they were added. Returns an id
  // for RemoveAnswer.
  static int AddAnswer(std::string className, std::string method, NativeMessage message, int callNumber = 0);
  static void RemoveAnswer(int id);
  // Sends the answers of a recorded call; the call log runs it for every call.
  static void Answer(const JavaCall& call);

  // The working phone's own answer to calls of `method` of `className`: what its store, ad
  // network or login service replies when no added answer covers the call. The device
  // classes declare these with their methods; they outlive Reset.
  using OwnAnswer = std::function<void(const JavaCall& call)>;
  static void SetOwnAnswer(std::string className, std::string method, OwnAnswer answer);
  // Whether calls without an added answer get the phone's own answer. Off after Reset.
  static void SetWorkingPhone(bool working);
  static bool IsWorkingPhone();

  // A fresh device: an empty call log, no queued messages, no answers, no calls counted, a
  // new activity, and not acting as a working phone.
  static void Reset();
};

}  // namespace quarle::engine
