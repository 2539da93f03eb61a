#pragma once
// Shared by the pointer trigger and widget suites: a 1000 x 1000 screen with an event system
// and an overlay canvas, elements to put components on, a finger to press, move and lift
// (one frame per sample), and frames of exactly 1/16 s so that game time adds up without
// rounding.

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"
#include "ui/framework_ui_components.h"

namespace quarle::testing {

class PointerInputTest : public engine::testing::UiTest {
 protected:
  static constexpr float kStep = 1.0f / 16;

  PointerInputTest() {
    SetScreen(1000, 1000);
    events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas = MakeCanvas();
  }
  // An image of `size` centred at `position` (from the screen centre) that pointers hit.
  engine::GameObject* Element(const char* name, engine::Vector2 size = {200, 200},
                              engine::Vector2 position = {}) {
    engine::GameObject* o = MakeRect(name, canvas, size, position);
    o->AddComponent<engine::Image>();
    return o;
  }
  // Callbacks during a step see `frame` as that step's number.
  void Step() {
    ++frame;
    player.Step(kStep);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  void Finger(engine::TouchPhase phase, engine::Vector2 at, int finger = 0) {
    player.QueueTouch({finger, at, phase});
    Step();
  }
  void Press(engine::Vector2 at = kCentre) { Finger(engine::TouchPhase::Began, at); }
  void MoveTo(engine::Vector2 at) { Finger(engine::TouchPhase::Moved, at); }
  void Lift(engine::Vector2 at = kCentre) { Finger(engine::TouchPhase::Ended, at); }
  // "<what>@<frames since the mark>", for timelines; Mark() right after a step marks it.
  void Mark() { markFrame = frame; }
  void Note(const std::string& what) { timeline.push_back(what + "@" + std::to_string(frame - markFrame)); }

  static constexpr engine::Vector2 kCentre{500, 500};
  engine::EventSystem* events;
  engine::GameObject* canvas;
  int frame = 0;
  int markFrame = 0;
  std::vector<std::string> timeline;
};

}  // namespace quarle::testing
