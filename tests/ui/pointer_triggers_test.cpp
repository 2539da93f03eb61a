/*
 * Tests the components that turn pointer events into grid steps, taps, long presses and plain
 * callbacks. They sit on elements of the fixture's canvas, touches reach them through the event
 * system, and the callbacks are compared as an ordered record. Timelines tag a callback with the
 * frames since the press, which pins the time thresholds to a single frame. Some tests call the
 * handlers directly with a hand-made event, to set the order or the movement themselves. The last
 * test covers templates and copies.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/ui_components.h"
#include "tests/ui/pointer_input_fixture.h"
#include "ui/drag_dir_event_trigger.h"
#include "ui/drag_event_listener.h"
#include "ui/event_listener.h"
#include "ui/inputs.h"
#include "ui/long_press_event_trigger.h"
#include "ui/long_press_or_click_event_trigger.h"

namespace quarle::testing {
namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector2Int;

// The longest result, two ints of 11 characters with brackets, comma and terminator, takes 26 of
// the 32 bytes.
std::string Text(Vector2Int v) {
  char s[32];
  std::snprintf(s, sizeof s, "(%d,%d)", v.x, v.y);
  return s;
}

class DragDirTest : public PointerInputTest {
 protected:
  DragDirTest() {
    // The cell reaches from 300 to 700 on both axes, so the drags below are released over it and
    // could also end in a click.
    trigger = Element("cell", {400, 400})->AddComponent<DragDirEventTrigger>();
    trigger->onDrag = [this](Vector2Int d) { got.push_back(Text(d)); };
    trigger->onClick = [this] { got.push_back("click"); };
  }
  // One press: down at the centre, one move by `d`, lifted there.
  std::vector<std::string> Drag(Vector2 d) {
    got.clear();
    Press();
    MoveTo(kCentre + d);
    Lift(kCentre + d);
    return got;
  }
  DragDirEventTrigger* trigger;
  std::vector<std::string> got;
};

// Screen y grows upwards but grid y downwards, so a drag up gives (0,-1). The angle is positive to
// the left: (-20, 0) is at +90 degrees and (20, 0) at -90.
TEST_F(DragDirTest, ADragBecomesOneGridStepByItsAngleFromStraightUp) {
  struct Case {
    Vector2 drag;
    const char* expected;
  };
  const Case cases[] = {
      {{0, 12.1f}, "(0,-1)"}, {{-20, 0}, "(-1,0)"}, {{20, 0}, "(1,0)"},
      {{0, -20}, "(0,1)"},    {{10, 30}, "(0,-1)"},  // about -18 degrees
      {{30, 10}, "(1,0)"},                           // about -72
      {{-10, -30}, "(0,1)"},                         // about +162
      {{20, 20}, "(0,-1)"},                          // exactly -45: up
      {{-20, 20}, "(-1,0)"},                         // exactly +45: left
      {{-20, -20}, "(-1,0)"},                        // exactly +135: left
      {{20, -20}, "(0,1)"},                          // exactly -135: down
  };
  for (const Case& c : cases)
    EXPECT_EQ(Drag(c.drag), std::vector<std::string>{c.expected}) << c.drag.x << ", " << c.drag.y;
}

// Up takes -45 but not 45, left takes both 45 and 135, right lies strictly between -135 and -45,
// and down has the rest, including -135 and 180. An exact diagonal therefore has one answer.
TEST_F(DragDirTest, TheRowsOfTheAngleTableMeetWhereTheyShould) {
  struct Case {
    float angle;
    Vector2Int step;
  };
  for (const Case& c : {Case{-45, {0, -1}}, Case{44.999f, {0, -1}}, Case{45, {-1, 0}}, Case{135, {-1, 0}},
                        Case{135.001f, {0, 1}}, Case{-45.001f, {1, 0}}, Case{-134.999f, {1, 0}},
                        Case{-135, {0, 1}}, Case{180, {0, 1}}})
    EXPECT_EQ(DragDirEventTrigger::DirectionOf(c.angle), c.step) << c.angle;
}

// Distances are compared squared: 12 pixels give 144, not more than 144, so a tap; 12.1 give
// 146.41, a drag. isDragTriggered outlives the release because the click that comes with it must
// still be ignored, and the next press clears it.
TEST_F(DragDirTest, AShortDragIsATapAndAPressGivesOneStepAtMost) {
  EXPECT_EQ(Drag({0, 12}), std::vector<std::string>{"click"}) << "12 squared is not more than 12 squared";

  got.clear();
  Press();
  MoveTo(kCentre + Vector2{30, 0});
  MoveTo(kCentre + Vector2{30, 80});  // the same press goes on: nothing more
  MoveTo(kCentre + Vector2{-60, 80});
  Lift(kCentre + Vector2{-60, 80});  // released over the cell: its click is ignored
  EXPECT_EQ(got, std::vector<std::string>{"(1,0)"});
  EXPECT_TRUE(trigger->isDragTriggered);
  EXPECT_FALSE(trigger->isPointerDown);

  EXPECT_EQ(Drag({0, 0}), std::vector<std::string>{"click"}) << "the next press starts afresh";
}

class LongPressOrClickTest : public PointerInputTest {
 protected:
  LongPressOrClickTest() {
    trigger = Element("hero")->AddComponent<LongPressOrClickEventTrigger>();
    trigger->onDown.AddListener([this] { Note("down"); });
    trigger->onLongPress.AddListener([this] { Note("long"); });
    trigger->onUp.AddListener([this] { Note("up"); });
    trigger->onClick.AddListener([this] { Note("click"); });
  }
  // Pressed at frame 0, lifted `frames` frames of 1/16 s later.
  std::vector<std::string> Hold(int frames) {
    timeline.clear();
    Press();
    // Press has already run its frame, so that frame counts as 0; Lift then runs frame number
    // `frames`, which must be at least 1. The 20 frames afterwards, 1.25 s, give a timer that was
    // not stopped time to show itself.
    Mark();
    Steps(frames - 1);
    Lift();
    Steps(20);
    return timeline;
  }
  LongPressOrClickEventTrigger* trigger;
};

TEST_F(LongPressOrClickTest, ATapAHoldAndALongPressHaveTheirOwnTimelines) {
  // A finger's release also takes the pointer off the element: the exit that follows the
  // click raises a second onUp.
  EXPECT_EQ(Hold(2), (std::vector<std::string>{"up@2", "click@2", "up@2"})) << "0.125 s: no onDown";
  // 0.125 s is not over 0.15 s; 0.1875 s is.
  EXPECT_EQ(Hold(5), (std::vector<std::string>{"down@3", "up@5", "click@5", "up@5"})) << "0.3125 s";
  // 0.6875 s is not over 0.7 s; 0.75 s is. The long press swallows the click.
  EXPECT_EQ(Hold(16), (std::vector<std::string>{"down@3", "long@12", "up@16", "up@16"})) << "1 s";
}

TEST_F(LongPressOrClickTest, AFrameThatPassesBothTimesRaisesTheLongPressFirst) {
  Press();
  Mark();
  // Goes to the player directly, past the fixture's Step, so the frame count stays put and both
  // entries read @0. One second is over both 0.15 s and 0.7 s.
  player.Step(1.0f);
  EXPECT_EQ(timeline, (std::vector<std::string>{"long@0", "down@0"}));
}

// The pointer leaves at 0.0625 s, before onDown is due, and the 20 frames that follow would be
// enough for both timers. The lift is frame 1 + 20 + 1 = 22.
TEST_F(LongPressOrClickTest, LeavingTheElementWhileHeldRaisesUpAndStopsTheTimers) {
  Press();
  Mark();
  MoveTo({900, 900});  // off the element
  Steps(20);
  Lift({900, 900});
  // The release goes to the pressed element as pointer-up; there is no click.
  EXPECT_EQ(timeline, (std::vector<std::string>{"up@1", "up@22"}));
}

// The press is held for 30 frames but fires only at 13, 0.8125 s. The later parts call the
// handlers between frames so that the last movement can be set exactly: a length of 10 still
// counts as still.
TEST_F(PointerInputTest, ALongPressFiresOnceStrictlyAfterItsThresholdAndAMovedReleaseCancelsIt) {
  auto* trigger = Element("chest")->AddComponent<LongPressEventTrigger>();
  trigger->durationThreshold = 0.75f;  // a whole number of frames: exactly 12
  trigger->onLongPress.AddListener([this] { Note("long"); });
  Press();
  Mark();
  Steps(30);
  Lift();
  EXPECT_EQ(timeline, std::vector<std::string>{"long@13"}) << "at exactly 0.75 s it has not fired yet";

  // Released after a last movement of more than 10 pixels: the press ends there.
  timeline.clear();
  engine::PointerEventData e(events);
  trigger->OnPointerDown(e);
  e.delta = {8, 7};  // 10.6 pixels
  trigger->OnPointerUp(e);
  Steps(20);
  EXPECT_EQ(timeline, std::vector<std::string>{});
  // A still release leaves the press tracked until a click or an exit.
  trigger->OnPointerDown(e);
  Mark();
  e.delta = {6, 8};  // exactly 10
  trigger->OnPointerUp(e);
  Steps(20);
  EXPECT_EQ(timeline, std::vector<std::string>{"long@13"});
  trigger->OnPointerDown(e);
  trigger->OnPointerClick(e);
  Steps(20);
  // The one entry is from the press before, as the timeline was not cleared.
  EXPECT_EQ(timeline.size(), 1u) << "a click before the long press ends it";
}

TEST_F(PointerInputTest, ADragListenerSwallowsTheClickThatEndsADragButNotALaterTap) {
  engine::GameObject* card = Element("card");
  // Repeated calls return the same listener and replace arg. any_cast accepts only the exact type
  // stored, so reading a string back also shows that the int is gone.
  DragEventListener* l = DragEventListener::Get(card, 7);
  EXPECT_EQ(DragEventListener::Get(card, std::string("slot")), l) << "one listener per element";
  EXPECT_EQ(std::any_cast<std::string>(l->arg), "slot") << "the last value given";
  std::vector<std::string> got;
  l->onBeginDrag = [&](engine::PointerEventData&) { got.push_back("begin"); };
  l->onDrag = [&](engine::PointerEventData&) { got.push_back("drag"); };
  l->onEndDrag = [&](engine::PointerEventData&) { got.push_back("end"); };
  l->onDrop = [&](engine::PointerEventData&) { got.push_back("drop"); };
  l->onClick = [&](engine::PointerEventData&) { got.push_back("click"); };

  Press();
  MoveTo(kCentre + Vector2{40, 0});
  Lift(kCentre + Vector2{40, 0});  // over the card: up, click (during the drag), end drag
  EXPECT_EQ(got, (std::vector<std::string>{"begin", "drag", "end"}));
  Press();
  Lift();
  EXPECT_EQ(got.back(), "click");

  // Handlers called in the order of the description: the end of the drag came first.
  got.clear();
  engine::PointerEventData e(events);
  // Clicks are swallowed only while a drag is on. Here the drag has ended before the click
  // arrives, so the click comes through.
  l->OnBeginDrag(e);
  l->OnDrag(e);
  l->OnEndDrag(e);
  l->OnPointerClick(e);
  EXPECT_EQ(got, (std::vector<std::string>{"begin", "drag", "end", "click"}));
}

TEST_F(PointerInputTest, AnEventListenerForwardsEveryEventToItsCallback) {
  engine::GameObject* icon = Element("icon");
  EventListener* l = EventListener::Get(icon);
  EXPECT_EQ(EventListener::Get(icon->transform()), l) << "found through any component of the element";
  EXPECT_EQ(icon->GetComponent<EventListener>(), l);
  std::vector<std::string> got;
  // `what` is captured by value because it is a parameter of the outer lambda and is gone when the
  // inner one runs; `got` lives until the end of the test.
  auto pointer = [&](const char* what) {
    return [&got, what](engine::PointerEventData&) { got.push_back(what); };
  };
  l->onEnter = pointer("enter");
  l->onDown = pointer("down");
  l->onUp = pointer("up");
  l->onClick = pointer("click");
  l->onExit = pointer("exit");
  l->onSelect = [&](engine::BaseEventData&) { got.push_back("select"); };
  l->onUpdateSelect = [&](engine::BaseEventData&) { got.push_back("update"); };
  l->onMove = [&](engine::AxisEventData& e) {
    got.push_back("move " + std::to_string(static_cast<int>(e.moveDir)));
  };

  // A finger does not hover, so enter comes with the press and exit with the lift. The arrow key
  // goes to the selected element wherever the pointer is, and 2 is the value for right.
  Press();
  Lift();
  events->SetSelectedGameObject(icon);
  player.PressKey(engine::KeyCode::RightArrow);
  Step();
  EXPECT_EQ(got,
            (std::vector<std::string>{"enter", "down", "up", "click", "exit", "select", "update", "move 2"}));

  l->onClick = nullptr;  // unset callbacks are skipped
  Press();
  Lift();
}

TEST_F(PointerInputTest, InputsHoldsTheFieldAndKeepsItsClicksFromTheElementAbove) {
  engine::GameObject* panel = Element("panel", {600, 600});
  int panelClicks = 0;
  EventListener::Get(panel)->onClick = [&](engine::PointerEventData&) { ++panelClicks; };
  // The field lies inside the panel from (350, 460) to (650, 540), so a click it left unhandled
  // could climb to the panel's listener. (500, 250) misses the field but hits the panel, which
  // starts at 200.
  engine::GameObject* name = MakeRect("name", panel, {300, 80});
  name->AddComponent<engine::Image>();
  auto* field = name->AddComponent<engine::InputField>();
  auto* inputs = name->AddComponent<Inputs>();
  Step();
  EXPECT_EQ(inputs->input.Get(), field);
  Press();
  Lift();
  EXPECT_EQ(panelClicks, 0);
  Press({500, 250});  // on the panel, off the field
  Lift({500, 250});
  EXPECT_EQ(panelClicks, 1);
}

// The template's values differ from the 12 pixels, 0.15 s and 0.7 s that the tests above meet
// without setting them, so a field that is not read fails its check. A copy takes over such
// settings but not the callbacks, which have to be set again on the new instance.
TEST_F(PointerInputTest, TriggersReadTheirSettingsFromTemplatesAndCopiesStartWithoutCallbacks) {
  engine::RegisterUiComponents();
  RegisterFrameworkUiComponents();
  const auto doc = nlohmann::json::parse(R"({"name": "Cell", "rect": {"sizeDelta": [100, 100]},
    "components": [{"type": "DragDirEventTrigger", "fields": {"DragMinDis": 30}},
                   {"type": "LongPressOrClickEventTrigger", "fields": {"durationThreshold": 1.5, "longPressMinTime": 0.5}},
                   {"type": "EventListener"}]})");
  engine::GameObject* cell = engine::BuildFromDocument(doc, canvas->transform());
  EXPECT_EQ(cell->GetComponent<DragDirEventTrigger>()->DragMinDis, 30);
  EXPECT_EQ(cell->GetComponent<LongPressOrClickEventTrigger>()->durationThreshold, 1.5f);
  EXPECT_EQ(cell->GetComponent<LongPressOrClickEventTrigger>()->longPressMinTime, 0.5f);
  cell->GetComponent<EventListener>()->onClick = [](engine::PointerEventData&) {};
  cell->GetComponent<DragDirEventTrigger>()->onClick = [] {};
  engine::GameObject* copy = engine::GameObject::Instantiate(cell, canvas->transform());
  EXPECT_FALSE(copy->GetComponent<EventListener>()->onClick);
  EXPECT_FALSE(copy->GetComponent<DragDirEventTrigger>()->onClick);
  EXPECT_EQ(copy->GetComponent<DragDirEventTrigger>()->DragMinDis, 30);
}

}  // namespace
}  // namespace quarle::testing
