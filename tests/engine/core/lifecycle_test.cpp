/*
 * Steps a Player frame by frame and checks what its components see: the order of their lifecycle
 * calls, game time, key state and the logging of what they throw. Recording components append to
 * one list, which the fixture owns and a global pointer exposes; the tests empty it with Take and
 * compare it whole, so an extra or misplaced call fails as surely as a lacking one. Creating,
 * enabling and destroying objects can add calls outside a frame, so a test empties the list before
 * the step it wants to see alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/time.h"
#include "engine/log/engine_log.h"
#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

// AddComponent is given no arguments, so recorders reach the running test's list through this
// pointer. While it is null they record nothing.
std::vector<std::string>* gCalls = nullptr;

// Records every lifecycle call as "<object>.<call>".
class Recorder : public ComponentOf<Recorder> {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* what) {
    // The name is read at the time of the call, in OnDestroy too, so the game object must still be
    // usable when its components receive that last call.
    if (gCalls) gCalls->push_back(gameObject()->name() + "." + what);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  // The player is a member and outlives TearDown, so calls its destruction makes find a null
  // pointer and are not recorded.
  void TearDown() override { gCalls = nullptr; }
  // Hands out the list and leaves an empty one, so each Take holds just the calls since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
  static PlayerOptions Uncapped() {
    PlayerOptions options;
    // With the default cap of a third of a second, the 0.5 second step in the game time test would
    // count as 0.33.
    options.maximumDeltaTime = quarle::testing::kUncappedFrameStep;
    return options;
  }
  Player player{Uncapped()};
};

TEST_F(LifecycleTest, ComponentRunsCreatedEnabledStartFrameLateFrameInOrder) {
  GameObject::Create("a")->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  player.Step(0.1f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  player.Step(0.1f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivatedAndDisablesOnDeactivate) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject::Create("c", parent->transform())->AddComponent<Recorder>();
  player.Step(0.1f);
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  player.Step(0.1f);
  // Drops the calls of the first active frame, so that the next check sees the deactivation alone.
  Take();
  parent->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
  player.Step(0.1f);
  EXPECT_TRUE(Take().empty()) << "inactive objects get no frames";
}

TEST_F(LifecycleTest, DestroyWaitsForEndOfFrameAndImmediateDoesNot) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Recorder>();
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>();
  player.Step(0.1f);
  Take();
  // The id is kept because the pointer may not be used once the object is gone; IsAlive needs only
  // the number.
  const int aId = a->GetInstanceID();
  Object::Destroy(a);
  EXPECT_TRUE(Object::IsAlive(aId));
  Object::DestroyImmediate(b);
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
  // The object marked by Destroy still gets this frame's Update and LateUpdate, and only then
  // OnDisable and OnDestroy.
  player.Step(0.1f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(Object::IsAlive(aId));
}

// Types with only some of the frame steps: the others are the base's, which do nothing.
class StartOnly : public ComponentOf<StartOnly> {
 public:
  void Start() override {
    if (gCalls) gCalls->push_back(gameObject()->name() + ".Start");
  }
};

class LateOnly : public ComponentOf<LateOnly> {
 public:
  void LateUpdate() override {
    if (gCalls) gCalls->push_back(gameObject()->name() + ".LateUpdate");
  }
};

// Inherits every step of Recorder without overriding one.
class DerivedRecorder : public ComponentOf<DerivedRecorder, Recorder> {};

// A component without a step of its own drops out of that phase; the steps of the others keep
// their creation order, whatever is disabled, enabled or started between the frames.
TEST_F(LifecycleTest, ComponentsWithoutAStepOfTheirOwnLeaveItAndTheOthersKeepTheirOrder) {
  GameObject::Create("s")->AddComponent<StartOnly>();
  auto* late = GameObject::Create("l")->AddComponent<LateOnly>();
  GameObject::Create("r")->AddComponent<Recorder>();
  GameObject* hidden = GameObject::Create("h");
  hidden->SetActive(false);
  hidden->AddComponent<StartOnly>();
  GameObject::Create("d")->AddComponent<DerivedRecorder>();
  // Drops the Awake and OnEnable calls of r and d, made while the objects were created.
  Take();
  struct Frame {
    // Runs just before the frame is stepped; left empty when nothing changes.
    std::function<void()> before;
    std::vector<std::string> calls;
  };
  const std::vector<Frame> frames = {
      {{}, {"s.Start", "r.Start", "d.Start", "r.Update", "d.Update", "l.LateUpdate", "r.LateUpdate",
            "d.LateUpdate"}},
      {{}, {"r.Update", "d.Update", "l.LateUpdate", "r.LateUpdate", "d.LateUpdate"}},
      {[&] { late->SetEnabled(false); }, {"r.Update", "d.Update", "r.LateUpdate", "d.LateUpdate"}},
      {[&] {
         // Re-enabled, l returns to its place ahead of r rather than to the end. The first
         // activation of h makes its Start due in the coming frame, without running it on the
         // spot.
         late->SetEnabled(true);
         hidden->SetActive(true);
       },
       {"h.Start", "r.Update", "d.Update", "l.LateUpdate", "r.LateUpdate", "d.LateUpdate"}},
      {[&] { GameObject::Create("n")->AddComponent<LateOnly>(); },
       {"r.Update", "d.Update", "l.LateUpdate", "r.LateUpdate", "d.LateUpdate", "n.LateUpdate"}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Calling an empty std::function would throw, hence the test.
    if (frames[i].before) frames[i].before();
    player.Step(0.1f);
    EXPECT_EQ(Take(), frames[i].calls) << "frame " << i + 1;
  }
}

// Destroying another object from inside Update must not touch freed memory (ASan checks).
class Killer : public ComponentOf<Killer> {
 public:
  GameObject* victim = nullptr;
  void Update() override {
    if (victim) Object::DestroyImmediate(victim);
    // Cleared so that a later Update does not destroy the same object again through a dangling
    // pointer.
    victim = nullptr;
  }
};

TEST_F(LifecycleTest, DestroyImmediateOfALaterComponentDuringUpdateSkipsIt) {
  // The killer must be created before the victim: updates run in creation order, and the other way
  // round the victim would already have had its Update.
  auto* killer = GameObject::Create("k")->AddComponent<Killer>();
  GameObject* victim = GameObject::Create("v");
  victim->AddComponent<Recorder>();
  killer->victim = victim;
  player.Step(0.1f);  // Start phase ran for both; the victim dies before its Update
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"v.Awake", "v.OnEnable", "v.Start", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, FocusAndQuitReachActiveComponentsOnly) {
  GameObject::Create("on")->AddComponent<Recorder>();
  GameObject* off = GameObject::Create("off");
  off->AddComponent<Recorder>();
  off->SetActive(false);
  player.Step(0.1f);
  Take();
  player.SetFocus(false);
  player.SetFocus(true);
  player.Quit();
  // Quit was asked for before this step, yet its call comes after the frame's LateUpdate: the
  // frame runs to its end first.
  player.Step(0.1f);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"on.Blur", "on.Focus", "on.Update", "on.LateUpdate", "on.Quit"}));
  EXPECT_TRUE(player.quitRequested());
}

TEST_F(LifecycleTest, GameTimeIsScaledSinglePrecisionAndKeysLastOneFrame) {
  player.Step(0.5f);
  // The scale applies from the next frame on. The first frame adds 0.5 to game time and the second
  // 0.25 * 2 = 0.5, which makes 1.0, while unscaled time adds up to 0.5 + 0.25 = 0.75.
  Time::SetTimeScale(2.0f);
  player.PressKey(KeyCode::Escape);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "a key is seen by the next frame";
  player.Step(0.25f);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
  EXPECT_EQ(Time::frameCount(), 2);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  player.Step(0.25f);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST(GameTimeTest, OneLongFrameAdvancesGameTimeByTheMaximumStepOnlyAndUnscaledTimeStaysReal) {
  struct Case {
    const char* label;
    std::optional<float> maximum;  // none: the player's default
    float timeScale;
    float dt;
    float deltaTime;  // what the frame's game step is
  };
  // The third case settles the order of cap and scale: min(1.3, 1/3) * 2 gives 2/3, whereas
  // scaling first would give min(2.6, 1/3) = 1/3.
  const Case cases[] = {
      {"DefaultCapIsAThird", std::nullopt, 1, 1.3f, 1.0f / 3},
      {"AShortFrameIsItsOwnLength", std::nullopt, 1, 0.25f, 0.25f},
      {"TheCapComesBeforeTheTimeScale", std::nullopt, 2, 1.3f, 2.0f / 3},
      {"ASettingOfTheRun", 0.1f, 1, 0.5f, 0.1f},
      {"ASettingWellAboveTheFrame", 5, 1, 1.3f, 1.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PlayerOptions options;
    // Without a value the option keeps its default, which the checks below read back from options.
    if (c.maximum) options.maximumDeltaTime = *c.maximum;
    Player player(options);
    Time::SetTimeScale(c.timeScale);
    player.Step(0.125f);
    player.Step(c.dt);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.deltaTime);
    // The first step is capped as well: with a maximum of 0.1, the 0.125 step counts 0.1 and the
    // 0.5 step another 0.1, so game time is 0.2.
    EXPECT_FLOAT_EQ(Time::time(), (std::min(0.125f, options.maximumDeltaTime)) * c.timeScale + c.deltaTime);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.dt);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.125f + c.dt);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), options.maximumDeltaTime);
  }
  // Zero and negative steps are refused both at construction and by the setter.
  for (const float bad : {0.0f, -1.0f}) {
    PlayerOptions options;
    options.maximumDeltaTime = bad;
    EXPECT_THROW(Player{options}, std::invalid_argument) << bad;
    Player player;
    EXPECT_THROW(player.SetMaximumDeltaTime(bad), std::invalid_argument) << bad;
  }
}

TEST_F(LifecycleTest, AKeyIsHeldFromItsDownToItsUpAndGoesDownOnceMeanwhile) {
  struct Frame {
    std::vector<std::pair<bool, KeyCode>> queued;  // (down?, key) before the frame
    // State seen during the frame: held is the key's state once all queued events are applied,
    // while down and up tell that it changed in that direction within the frame.
    bool held, down, up;
  };
  // The rows are successive frames of one player, so each starts from the key state the previous
  // row left; reordering them changes the expected values.
  const Frame frames[] = {
      {{{false, KeyCode::Escape}}, false, false, false},  // an up without a down: nothing
      {{{true, KeyCode::Escape}}, true, true, false},
      {{}, true, false, false},                         // still held, no new down
      {{{true, KeyCode::Escape}}, true, false, false},  // a second down of a held key
      {{{false, KeyCode::Escape}}, false, false, true},
      {{{true, KeyCode::Escape}, {false, KeyCode::Escape}}, false, true, true},  // a tap
      {{{true, KeyCode::Space}}, false, false, false},                           // another key
  };
  int frame = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(++frame));
    // Events are queued in the order listed. For the tap this gives a down and an up in one frame,
    // so both edges are reported although the key is no longer held.
    for (const auto& [isDown, key] : f.queued) isDown ? player.KeyDown(key) : player.KeyUp(key);
    player.Step(0.1f);
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), f.held);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), f.down);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), f.up);
  }
}

TEST_F(LifecycleTest, InputQueuedByTheFrameInputHookIsSeenByThatFrame) {
  GameObject::Create("on")->AddComponent<Recorder>();
  Take();
  player.onFrameInput = [&](int frame) {
    // Written into the same list as the component calls, which shows the hook's place among them.
    // Frames count from 1.
    calls.push_back("hook " + std::to_string(frame));
    if (frame == 2) player.PressKey(KeyCode::Escape);
  };
  player.Step(0.1f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hook 1", "on.Start", "on.Update", "on.LateUpdate"}))
      << "the hook runs before every component of its frame";
  player.Step(0.1f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "queued by the hook of frame 2, seen by frame 2";
  player.Step(0.1f);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

}  // namespace
}  // namespace quarle::engine

namespace quarle::engine {
namespace {

class Thrower : public ComponentOf<Thrower> {
 public:
  int updates = 0;
  std::function<void()> failure = [] { throw std::runtime_error("update failed"); };
  void Awake() override { throw std::runtime_error("awake failed"); }
  void Update() override {
    // Counted before the throw, so the number tells how often Update was entered, not how often it
    // finished.
    ++updates;
    failure();
  }
};

TEST(LifecycleErrorsTest, AnExceptionStopsOnlyThatCallAndIsLoggedWithItsDotNetTypeName) {
  Player player;
  LogCapture log;
  GameObject* o = GameObject::Create("t");
  Thrower* t = o->AddComponent<Thrower>();
  // Awake threw inside AddComponent, yet the call must return the component, since the rest of the
  // test works through it.
  ASSERT_NE(t, nullptr);
  player.Step(0.1f);
  player.Step(0.1f);
  EXPECT_EQ(t->updates, 2) << "the component keeps getting frames";
  EXPECT_EQ(log.Lines(LogType::Error), (std::vector<std::string>{"System.Exception: awake failed",
                                                                  "System.Exception: update failed",
                                                                  "System.Exception: update failed"}));

  // Errors of other kinds are named as the .NET developer knows them, never by a C++ type.
  const std::pair<std::function<void()>, const char*> kinds[] = {
      {[] { throw std::logic_error("not loaded"); }, "System.InvalidOperationException: not loaded"},
      {[] { throw std::invalid_argument("bad key"); }, "System.ArgumentException: bad key"},
      {[] { throw std::out_of_range("index 9"); }, "System.ArgumentOutOfRangeException: index 9"},
      {[] { throw std::bad_alloc(); }, "System.OutOfMemoryException: std::bad_alloc"},
      {[] { throw 7; }, "System.Exception: unknown exception in a component"},
  };
  // std::invalid_argument and std::out_of_range derive from std::logic_error, so they must be
  // recognised before it or they would be logged as InvalidOperationException. The thrown 7 has no
  // message to read and gets a fixed text.
  for (const auto& [failure, line] : kinds) {
    // Each round compares the whole list of errors, so the lines of earlier rounds have to go
    // first.
    log.Clear();
    t->failure = failure;
    player.Step(0.1f);
    EXPECT_EQ(log.Lines(LogType::Error), std::vector<std::string>{line});
  }
}

}  // namespace
}  // namespace quarle::engine
