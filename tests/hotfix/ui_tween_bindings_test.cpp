// Hot-fix delegates on the engine's UI events and tweens, in both execution engines: the
// engine calls them from its own loops (a click, a value change, the tween pump), a failing one
// is logged with its stack and goes no further, and listeners come off by delegate equality.

#include <algorithm>

#include "engine/clr/clr_error.h"
#include "engine/core/game_object.h"
#include "engine/tween/dotween.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "ui/event_listener.h"
#include "ui/map_scroll_rect.h"
#include "hotfix/ui_natives.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::LogType;

// Drives UI events and tweens from the native side and compares what C# delegates wrote to a
// trace. Each test first has a C# method attach listeners or start tweens on the shared panel,
// then presses, sets values or steps frames, and reads the trace back. Failures inside delegates
// are looked for in the captured log, because they do not reach the native caller. Reading the
// trace also empties it, so each expectation covers just the time since the last read.
const char* kCases = "HotFix_Quarle.UiTweenCases";

class UiAndTweens : public HotFixEngineTest {
 protected:
  void SetUp() override {
    RegisterUiNatives();
    HotFixEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    panel = engine::GameObject::Create("Panel", nullptr, engine::TransformKind::Rect);
    button = panel->AddComponent<engine::Button>();
    slider = panel->AddComponent<engine::Slider>();
    // The listener test sets 2.5, which has to lie inside the slider's range to arrive unchanged.
    slider->SetMaxValue(10);
    scroll = panel->AddComponent<engine::ScrollRect>();
    // Added ahead of the C# listeners, this one shows that native listeners survive both a failing
    // delegate and the removal of the C# ones.
    button->onClick.AddListener([this] { ++nativeClicks; });
    // Drops what the set-up logged, so the error counts cover the test body alone.
    log.Clear();
  }
  void TearDown() override {
    // Tweens are kept globally and hold C# callbacks. Killing them before the base tear-down keeps
    // them from being stepped in a later test.
    engine::DOTween::KillAll();
    HotFixTest::TearDown();
  }

  // Returns what was recorded since the previous call, as the consecutive expectations below show.
  // A read that is left out would therefore shift its entries into the next one.
  std::string Trace() { return Text(kCases, "Trace"); }
  // Counts the error entries since set-up that contain the text, so an expected 1 also proves that
  // the failure was not reported twice.
  int ErrorsWith(const std::string& text) {
    const auto errors = log.Lines(LogType::Error);
    return static_cast<int>(std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
      return e.find(text) != std::string::npos;
    }));
  }

  engine::GameObject* panel = nullptr;
  engine::Button* button = nullptr;
  engine::Slider* slider = nullptr;
  engine::ScrollRect* scroll = nullptr;
  int nativeClicks = 0;
};

TEST_P(UiAndTweens, EngineEventsCallHotFixListenersInOrderPastOneThatFails) {
  Call(kCases, "Listen", {ClrValue("Panel")});
  // The first number fits the fixture's own listener plus four from C#: three that write to the
  // trace and one that throws.
  EXPECT_EQ(Text(kCases, "Counts", {ClrValue("Panel")}), "5 1");
  button->Press();
  EXPECT_EQ(Trace(), "ok;lambda;after the failure;");
  EXPECT_EQ(nativeClicks, 1);
  // The line break at the end of the searched text pins the message as complete, with the stack
  // starting on the next line.
  EXPECT_EQ(ErrorsWith("an event listener failed: System.InvalidOperationException: listener failed\n"), 1);
  EXPECT_EQ(ErrorsWith("UiTweenCases"), 1) << "the error line carries the listener's stack";
  slider->SetValue(2.5f);
  // Invokes the event directly, so no scrolling or layout is needed to reach the listener.
  scroll->onValueChanged.Invoke({0.5f, 1});
  EXPECT_EQ(Trace(), "slider 2.5;scroll (0.5, 1.0);");

  // Raised from hot-fix code, the same listeners run.
  Call(kCases, "Raise", {ClrValue("Panel")});
  EXPECT_EQ(Trace(), "ok;lambda;after the failure;slider 0.5;slider 2;");
  // The last traced value is 2, yet the slider stays at 0.5: invoking the event passes a number to
  // listeners without storing it.
  EXPECT_EQ(slider->value(), 0.5f);

  Call(kCases, "Unlisten", {ClrValue("Panel")});
  button->Press();
  EXPECT_EQ(Trace(), "lambda;after the failure;") << "the method group's listener came off";
  Call(kCases, "UnlistenAll", {ClrValue("Panel")});
  EXPECT_EQ(Text(kCases, "Counts", {ClrValue("Panel")}), "1 1") << "the component's own listener stays";
  button->Press();
  EXPECT_EQ(Trace(), "");
  // Four presses reached the native listener: three from this test and one raised from C#.
  EXPECT_EQ(nativeClicks, 4);
}

TEST_P(UiAndTweens, TheFrameworksComponentsCallTheirHotFixCallbacksWithTheEventData) {
  Call(kCases, "ListenPointer", {ClrValue("Panel")});
  auto* listener = panel->GetComponent<EventListener>();
  ASSERT_NE(listener, nullptr) << "EventListener.Get added one";
  engine::PointerEventData click;
  click.position = {3, 4};
  click.clickCount = 2;
  // The handler is called directly with hand-made event data, with no input system or raycast in
  // between.
  listener->OnPointerClick(click);
  EXPECT_EQ(Trace(), "click (3.0, 4.0) 2;second;") << "both delegates of the combined callback run";
  EXPECT_TRUE(click.used) << "the handler's Use() reached the native event";
  engine::AxisEventData move;
  move.moveDir = engine::MoveDirection::Left;
  listener->OnMove(move);
  EXPECT_EQ(Trace(), "move Left;");
  engine::PointerEventData down;
  listener->OnPointerDown(down);
  // The call before returned normally although the delegate threw; the log is where the failure
  // appears.
  EXPECT_EQ(ErrorsWith("an EventListener callback failed: System.InvalidOperationException: down failed"), 1);
  EXPECT_EQ(Text(kCases, "Callbacks", {ClrValue("Panel")}), "True True");
  Call(kCases, "ClearClick", {ClrValue("Panel")});
  // The same event is sent again, now with no click callback set, and has to pass without a trace
  // entry or a crash.
  listener->OnPointerClick(click);
  EXPECT_EQ(Trace(), "");

  engine::GameObject* mapObject = engine::GameObject::Create("Map", nullptr, engine::TransformKind::Rect);
  auto* map = mapObject->AddComponent<MapScrollRect>();
  Call(kCases, "Zoom", {ClrValue("Map")});
  // Stops the test here if nothing was assigned, since the callback is called on the next line.
  ASSERT_TRUE(map->_zoomCallBack);
  map->_zoomCallBack({2, 2, 1});
  EXPECT_EQ(Trace(), "zoom (2.0, 2.0, 1.0);");
}

TEST_P(UiAndTweens, HotFixCodeSetsATextsStringAndSize) {
  auto* text = panel->AddComponent<engine::Text>();
  text->SetText("old");
  text->SetFontSize(20);
  struct Case {
    std::string value;
    int size;
    std::string expected;  // before|after, as the hot-fix code reads them
  };
  // Both cases act on one text, so what the first leaves is the "before" part of the second. The
  // Chinese characters check the conversion between the native bytes and C# strings in both
  // directions.
  const Case cases[] = {
      {"欢迎回来 <b>Welcome</b>", 36, "old 20|欢迎回来 <b>Welcome</b> 36"},
      {"", 0, "欢迎回来 <b>Welcome</b> 36| 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(kCases, "Retext", {ClrValue("Panel"), ClrValue(c.value), ClrValue(c.size)}), c.expected);
    EXPECT_EQ(text->text(), c.value);
    EXPECT_EQ(text->fontSize(), c.size);
  }
}

TEST_P(UiAndTweens, ACopyStartsWithoutListenersAndADestroyedComponentIsAnError) {
  Call(kCases, "Listen", {ClrValue("Panel")});
  // Lets C# hold on to the component, so that it can be used after the panel is gone.
  Call(kCases, "Keep", {ClrValue("Panel")});
  engine::GameObject* copy = engine::GameObject::Instantiate(panel, nullptr);
  copy->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(Trace(), "");
  engine::Object::DestroyImmediate(panel);
  // Yields "raised" when no exception comes, which makes both searches below fail with a readable
  // text.
  const std::string error = [&] {
    try {
      Call(kCases, "RaiseKept");
      return std::string("raised");
    } catch (const engine::ClrException& e) {
      return e.TypeName() + ": " + e.Message();
    }
  }();
  // The instance id changes from run to run, so the message is matched in two pieces around it.
  EXPECT_NE(error.find("System.ArgumentException: the component (instance id"), std::string::npos) << error;
  EXPECT_NE(error.find("has been destroyed"), std::string::npos) << error;
}

TEST_P(UiAndTweens, HotFixGettersSettersAndCallbacksDriveTweensFrameByFrame) {
  Call(kCases, "Fade");
  Call(kCases, "Count");
  // Frames of 0.125 add up exactly in binary, so the values can be compared as text. After three
  // of them 0.25 is left, which fits a straight fade from 1 to 0 over four frames: 1 - 3 * 0.25.
  for (int frame = 0; frame < 3; ++frame) Frame(0.125f);
  EXPECT_EQ(Trace(), "start;gold 1;gold 2;gold 3;") << "whole numbers step by rounding";
  EXPECT_EQ(Text(kCases, "Values"), "0.25 3");
  Frame(0.125f);
  EXPECT_EQ(Trace(), "faded 0;");
  EXPECT_EQ(Text(kCases, "Values"), "0 3");
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0) << "finished tweens are killed";

  Call(kCases, "Walk", {ClrValue("Panel")});
  for (int frame = 0; frame < 4; ++frame) Frame(0.1f);
  // Searches for one entry instead of comparing the whole trace, so other callbacks of the walk do
  // not matter.
  EXPECT_NE(Trace().find("waypoint 1;"), std::string::npos);
  EXPECT_EQ(panel->transform()->position(), (engine::Vector3{1, 1, 0}));
}

TEST_P(UiAndTweens, AFailingSetterKillsItsTweenOnceAndAKilledHandleDoesNothing) {
  Call(kCases, "Broken");
  for (int frame = 0; frame < 5; ++frame) Frame(0.1f);
  // Five frames give a single error: the tween is dropped at the first failure instead of calling
  // its setter again in each frame.
  EXPECT_EQ(ErrorsWith("a tween's setter failed: System.InvalidOperationException: setter failed"), 1);
  EXPECT_EQ(Text(kCases, "BrokenState"), "False 1");

  Call(kCases, "Later");
  // Killed before any frame has run, so none of its callbacks may appear in the trace, and asking
  // the old handle for its state must still work.
  Call(kCases, "KillLater");
  for (int frame = 0; frame < 3; ++frame) Frame(0.1f);
  EXPECT_EQ(Trace(), "");
  EXPECT_EQ(Text(kCases, "LaterState"), "False False");
}

INSTANTIATE_TEST_SUITE_P(Engines, UiAndTweens, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
