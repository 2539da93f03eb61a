#pragma once
// The player: one scene, the frame loop, game time, input, the screen and the application
// facts of the simulated device. One player is current per process (tests make one per
// test). A frame, Step(dt), runs in this order:
//   frame-input hook (scripted input) -> input of the frame -> frame-pump steps (finished
//   I/O, native messages) -> Start of new components -> Update of every active component
//   -> LateUpdate -> end-of-frame Destroy -> frame-end hook (screenshots, a window).

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace quarle::engine {

// The arrow keys move the selection of the UI (the event system's move events).
enum class KeyCode { None, Escape, Return, Space, Backspace, UpArrow, DownArrow, LeftArrow, RightArrow };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Touch {
  int fingerId = 0;
  Vector2 position{};
  TouchPhase phase = TouchPhase::Began;
  // Movement since the finger's previous sample; the player fills it in (zero on Began).
  Vector2 deltaPosition{};
};

// What the game folder's app.json says about the application and the simulated device.
struct DeviceProfile {
  std::string version = "1.0.0";  // the installed package's version name
  int apiLevel = 30;              // Android "SDK_INT"
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::vector<Rect> cutouts;  // display cutouts in screen pixels
  std::string systemLanguage = "English";
  NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string deviceId = "quarle-device-0001";
  std::string model = "Quarle Simulated Device";
  // What the Android window insets report as display cutouts, in the same coordinates as
  // `cutouts`. Unset: the same as `cutouts`. A device whose engine sees no cutout but whose
  // window does has `cutouts` empty and this set.
  std::optional<std::vector<Rect>> windowCutouts;
  std::string testChannel = "quarle-test";      // what the game's activity answers to "GetChannel"
  std::map<std::string, std::string> metadata;  // the package manifest's <meta-data> values
};

struct PlayerOptions {
  std::string gameDir;  // read-only game folder (app.json, Scenes/, Resources/, StreamingAssets/)
  std::string dataDir;  // persistent data folder
  bool editor = false;  // development mode ("running inside the editor")
  // The longest game-time step of one frame, in seconds: a frame that took longer (a long
  // load, a stall) advances game time by this much only, so one slow frame cannot finish a
  // whole animation or wait. Unscaled time stays real.
  float maximumDeltaTime = 1.0f / 3.0f;
};

class Player {
 public:
  // Reads `<gameDir>/app.json` when there is one; becomes the current player.
  explicit Player(PlayerOptions options = {});
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  // Destroys every object (persistent ones too) and stops being current.
  ~Player();

  static Player* Current();

  const PlayerOptions& options() const { return options_; }
  DeviceProfile& device() { return device_; }
  Scene& scene() { return scene_; }
  // Loads `<gameDir>/Scenes/<name>.json`; the first scene is the first file by name.
  // Throws std::runtime_error when there is none or it cannot be read.
  void LoadScene(const std::string& name);
  void LoadFirstScene();

  // One frame of `dt` real seconds: unscaled time advances by `dt`, game time by `dt` capped
  // at maximumDeltaTime, times the time scale.
  void Step(float dt);
  // Frames in real time at `fps` until `seconds` of real time or `frames` frames have run,
  // or the application quits. Returns the number of frames run.
  int Run(float fps, std::optional<double> seconds, std::optional<int> frames);

  // Game time: scaled, single precision, the same throughout a frame.
  float time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledTime() const { return unscaledTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float maximumDeltaTime() const { return options_.maximumDeltaTime; }
  // Values that are not positive are refused (std::invalid_argument).
  void SetMaximumDeltaTime(float seconds);
  int frameCount() const { return frameCount_; }
  double realtimeSinceStartup() const;

  // Input: queued now, seen by the next frame only. A key goes down once until it comes up
  // again: a second KeyDown of a held key is no new press.
  void KeyDown(KeyCode key) { pendingKeys_.push_back({key, true}); }
  void KeyUp(KeyCode key) { pendingKeys_.push_back({key, false}); }
  // Down and up in the same frame, as a quick tap of the key.
  void PressKey(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
  }
  bool GetKey(KeyCode key) const { return keysHeld_.count(static_cast<int>(key)) != 0; }
  bool GetKeyDown(KeyCode key) const { return keysDown_.count(static_cast<int>(key)) != 0; }
  bool GetKeyUp(KeyCode key) const { return keysUp_.count(static_cast<int>(key)) != 0; }
  // A finger stays on the screen from its Began to its Ended or Canceled sample: in frames
  // without a sample of its own it is reported where it was, Stationary, as a device reports
  // a finger at rest. The frame's touches are ordered by finger id (a finger's samples of one
  // frame in the order they were queued).
  void QueueTouch(Touch touch) { pendingTouches_.push_back(touch); }
  const std::vector<Touch>& touches() const { return touches_; }

  // Application facts and requests.
  void SetFocus(bool focus);
  bool isFocused() const { return focused_; }
  void OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // Ends the run after the current frame; components get OnApplicationQuit once. `status`
  // is the exit status the run reports (the first non-zero one asked for).
  void Quit(int status = 0);
  bool quitRequested() const { return quitRequested_; }
  int exitStatus() const { return exitStatus_; }
  int sleepTimeout = -2;  // the engine's "system setting"; -1 = never sleep

  // Hooks for tests and the command line (called after the player's own handling).
  std::function<void(const std::string&)> onOpenURL;
  std::function<void()> onQuit;
  // Called at the start of every frame, after the frame count advanced and before the frame
  // takes its input: a scripted input source queues the keys, touches and focus changes of
  // frame `frame` here, and the frame sees them.
  std::function<void(int frame)> onFrameInput;
  // Called at the end of every frame, after the end-of-frame destruction, when what the
  // frame shows is final: screenshots and a window draw it here.
  std::function<void(int frame)> onFrameEnd;

 private:
  friend class GameObject;
  friend class Component;
  // The component lists: every registered component (focus and quit), those not started
  // yet, and those that may have an Update or a LateUpdate of their own. Each keeps creation
  // order; a component leaves one by a null slot, compacted at the end of the frame.
  enum List { kAllList, kStartList, kUpdateList, kLateUpdateList, kListCount };
  void RegisterBehaviour(Component* component);
  void UnregisterBehaviour(Component* component);
  // Takes `component` out of one list (it ran the do-nothing step of that phase).
  void LeavePhase(Component* component, List list);
  void CompactBehaviours();
  template <typename F>
  void ForEachActive(List list, F&& f);
  void DeliverQuit();

  PlayerOptions options_;
  DeviceProfile device_;
  Scene scene_;
  Player* previous_ = nullptr;

  float time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  int frameCount_ = 0;
  int exitStatus_ = 0;
  std::chrono::steady_clock::time_point startTime_;

  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  std::vector<KeyEvent> pendingKeys_;
  std::unordered_set<int> keysHeld_, keysDown_, keysUp_;
  void TakeTouches();
  std::vector<Touch> pendingTouches_, touches_;
  std::map<int, Vector2> heldFingers_;  // fingers on the screen: their last position

  bool focused_ = true;
  bool quitRequested_ = false;
  bool quitDelivered_ = false;
  std::vector<std::string> openedUrls_;

  std::vector<Component*> lists_[kListCount];
  std::size_t nullSlots_[kListCount] = {};
};

}  // namespace quarle::engine
