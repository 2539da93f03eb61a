/*
 * Checks which UI object a screen point hits and which pointer events follow from touches. Hit
 * cases ask the event system for its sorted raycast results and look at the front one. Touch cases
 * queue a finger phase and step a frame, after which recorders or button listeners show what was
 * delivered and in what order. Images are placed from the centre of a 1000 by 1000 screen, so an
 * object at position (0, 0) is centred on pixel (500, 500).
 */
#include "engine/ui/event_system.h"

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/engine/ui/ui_test_support.h"

namespace quarle::engine::testing {
namespace {

// Records every pointer event that reaches its object, as "<object>:<event>".
class Recorder : public ComponentOf<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
 public:
  explicit Recorder(std::vector<std::string>* log = nullptr) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  // The delta is cut to whole pixels so the log entry is a plain string to compare.
  void OnDrag(PointerEventData& e) override { Add("drag " + std::to_string(static_cast<int>(e.delta.x))); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  void OnDrop(PointerEventData&) override { Add("drop"); }

 private:
  // The name is read as the event arrives, so the object must still be alive at that point.
  void Add(const std::string& what) {
    if (log_ != nullptr) log_->push_back(gameObject()->name() + ":" + what);
  }
  std::vector<std::string>* log_;
};

// The event system object has to exist before any touch or hit query, since both go through the
// current one; each case then adds its own images to the shared canvas.
class EventSystemTest : public UiTest {
 protected:
  EventSystemTest() {
    SetScreen(1000, 1000);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = MakeCanvas();
  }
  void Touch(TouchPhase phase, Vector2 at, int finger = 0) {
    player.QueueTouch({finger, at, phase});
    Frame();
  }
  // Asks for hits without sending a touch, so it raises no pointer events and leaves presses and
  // selection alone. Null means nothing was under the point.
  GameObject* HitAt(Vector2 at) {
    PointerEventData data(EventSystem::current());
    data.position = at;
    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll(data, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
  }
  // The Image is what gives the rectangle something to hit; a bare MakeRect is passed through.
  GameObject* MakeImage(const char* name, GameObject* parent, Vector2 size, Vector2 position = {}) {
    GameObject* o = MakeRect(name, parent, size, position);
    o->AddComponent<Image>();
    return o;
  }

  GameObject* canvas;
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, TopMostSiblingWinsAndNonTargetsAreSkipped) {
  GameObject* back = MakeImage("back", canvas, {400, 400});
  GameObject* front = MakeImage("front", canvas, {100, 100});
  // The child covers 475 to 525 and both other images cover the centre too, so the queries at
  // (500, 500) depend on draw order alone.
  GameObject* child = MakeImage("child", back, {50, 50});
  EXPECT_EQ(HitAt({500, 500}), front) << "the later sibling is drawn on top";
  front->transform()->SetAsFirstSibling();
  EXPECT_EQ(HitAt({500, 500}), child) << "back's child is drawn after back and after front now";
  child->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(HitAt({500, 500}), back);
  back->SetActive(false);
  EXPECT_EQ(HitAt({500, 500}), front);
  // The canvas has no graphic of its own, so a point outside the images hits nothing.
  EXPECT_EQ(HitAt({10, 10}), nullptr);
}

TEST_F(EventSystemTest, ACanvasThatSortsHigherIsHitFirst) {
  GameObject* low = MakeImage("low", canvas, {400, 400});
  GameObject* popup = MakeRect("popup", canvas, {100, 100});
  popup->transform()->SetAsFirstSibling();  // drawn first by hierarchy ...
  auto* popupCanvas = popup->AddComponent<Canvas>();
  popup->AddComponent<GraphicRaycaster>();
  GameObject* ok = MakeImage("ok", popup, {100, 100});
  EXPECT_EQ(HitAt({500, 500}), low) << "a nested canvas without its own order draws in hierarchy order";
  // Override sorting lets the order of 5 count in place of the popup's position among its
  // siblings.
  popupCanvas->SetOverrideSorting(true);
  popupCanvas->SetSortingOrder(5);
  EXPECT_EQ(HitAt({500, 500}), ok) << "... until it sorts above its parent";
}

TEST_F(EventSystemTest, AnElementScaledToNothingIsNeverHitAndWhatLiesBehindIs) {
  // A popup hidden by a zero scale keeps its button; the point is far from the button, where
  // only the screen beneath should answer.
  struct Case {
    const char* scaled;  // "popup" (the parent) or "button"
    Vector3 scale;
    // Either the screen centre, which the unscaled button covers, or a corner far from it.
    Vector2 at;
    // Name of the object expected in front. It also tells whether the button's rectangle should
    // contain the point.
    const char* hit;
  };
  // Zero on x or y leaves no area, so even the centre falls through. At half scale the button
  // still covers 450 to 550 by 475 to 525, which holds the centre but not (100, 900).
  const Case cases[] = {
      {"popup", {0, 0, 0}, {100, 900}, "back"},  {"popup", {0, 0, 0}, {500, 500}, "back"},
      {"popup", {0, 1, 1}, {100, 900}, "back"},  {"popup", {1, 0, 1}, {100, 900}, "back"},
      {"button", {0, 0, 1}, {100, 900}, "back"}, {"button", {0, 0, 1}, {500, 500}, "back"},
      {"popup", {1, 1, 0}, {500, 500}, "button"},  // flat in depth only: still covers its rectangle
      {"popup", {0.5f, 0.5f, 1}, {500, 500}, "button"},
      {"popup", {0.5f, 0.5f, 1}, {100, 900}, "back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scaled) + " at (" + std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + ")");
    // This fills the screen and is made first, so it lies behind the popup and answers wherever
    // the button does not.
    GameObject* back = MakeImage("back", canvas, {1000, 1000});
    // The popup has no image, so it cannot be the hit itself and only passes its scale down to the
    // button.
    GameObject* popup = MakeRect("popup", canvas, {600, 600});
    GameObject* button = MakeImage("button", popup, {200, 100});
    (std::string(c.scaled) == "popup" ? popup : button)->transform()->SetLocalScale(c.scale);
    const GameObject* hit = HitAt(c.at);
    EXPECT_EQ(hit != nullptr ? hit->name() : "nothing", c.hit);
    // The rectangle test must agree with the raycast, or code that calls it directly would still
    // find a collapsed button. The null camera fits an overlay canvas, whose points are already in
    // screen pixels.
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*button->rectTransform(), c.at, nullptr),
              std::string(c.hit) == "button");
    // The next case reuses the same canvas, and leftovers from this one would take its hits.
    // Destroying the popup takes the button with it.
    Object::DestroyImmediate(popup);
    Object::DestroyImmediate(back);
  }
}

class Refuse : public ComponentOf<Refuse>, public ICanvasRaycastFilter {
 public:
  // Accepts only the left half of the screen, so one image can both take and refuse a point.
  bool IsRaycastLocationValid(Vector2 p, const Camera*) override { return p.x < 500; }
};

TEST_F(EventSystemTest, ARaycastFilterPassesThePointerToWhatLiesBehind) {
  GameObject* back = MakeImage("back", canvas, {400, 400});
  GameObject* front = MakeImage("front", canvas, {200, 200});
  front->AddComponent<Refuse>();
  // The front image spans 400 to 600, so both points lie on it and the filter alone separates
  // them.
  EXPECT_EQ(HitAt({450, 500}), front);
  EXPECT_EQ(HitAt({550, 500}), back);
}

TEST_F(EventSystemTest, ButtonClicksOnceThroughTouches) {
  GameObject* go = MakeImage("ok", canvas, {200, 100});
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Touch(TouchPhase::Began, {510, 490});
  EXPECT_EQ(clicks, 0) << "a press alone does not click";
  // The finger has moved 2 pixels and is still on the button, which must count as a click.
  Touch(TouchPhase::Ended, {512, 492});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), go) << "pressing a button selects it";

  Touch(TouchPhase::Began, {510, 490});
  // The button ends at x = 600 and y = 550, so this release is well outside it.
  Touch(TouchPhase::Ended, {900, 900});
  EXPECT_EQ(clicks, 1) << "released elsewhere: no click";

  button->SetInteractable(false);
  Touch(TouchPhase::Began, {510, 490});
  Touch(TouchPhase::Ended, {510, 490});
  EXPECT_EQ(clicks, 1) << "not interactable";
}

TEST_F(EventSystemTest, PressReleaseAndDragEventsComeInOrder) {
  GameObject* a = MakeImage("a", canvas, {200, 200}, {-200, 0});
  a->AddComponent<Recorder>(&log);
  GameObject* b = MakeImage("b", canvas, {200, 200}, {200, 0});
  b->AddComponent<Recorder>(&log);

  Touch(TouchPhase::Began, {300, 500});
  // Five pixels produce no entry in the log, not even a drag.
  Touch(TouchPhase::Moved, {305, 500});  // within the drag threshold
  // The drag reports 15, the step from 305, and not the 20 since the press.
  Touch(TouchPhase::Moved, {320, 500});
  // Hover changes come before the drag in the same frame. The drag itself, 700 - 320 = 380, still
  // goes to the object where it began.
  Touch(TouchPhase::Moved, {700, 500});  // over b
  // The drop goes to the object under the finger, while up and end go to the dragged one. No click
  // follows a drag, and the exit comes last because a lifted finger hovers over nothing.
  Touch(TouchPhase::Ended, {700, 500});
  const std::vector<std::string> expected = {"a:enter", "a:down",  "a:begin",    "a:drag 15",
                                             "a:exit",  "b:enter", "a:drag 380", "a:up",
                                             "b:drop",  "a:end",   "b:exit"};
  EXPECT_EQ(log, expected);

  log.clear();
  Touch(TouchPhase::Began, {300, 500});
  Touch(TouchPhase::Ended, {300, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAbove) {
  GameObject* panel = MakeImage("panel", canvas, {400, 400});
  panel->AddComponent<Recorder>(&log);
  // The icon is in front and takes the hit, but it has no handler, so the events go to its parent.
  GameObject* icon = MakeImage("icon", panel, {50, 50});
  Touch(TouchPhase::Began, {500, 500});
  Touch(TouchPhase::Ended, {500, 500});
  // Enter goes to every object the pointer is over; down, up and click to the handler.
  EXPECT_EQ(log,
            (std::vector<std::string>{"panel:enter", "panel:down", "panel:up", "panel:click", "panel:exit"}));
  EXPECT_NE(icon, nullptr);
}

TEST_F(EventSystemTest, AButtonDestroyedByItsOwnClickLeavesNoDanglingPointer) {
  GameObject* go = MakeImage("ok", canvas, {200, 100});
  // Added before the button, so the click is in the log before the listener destroys the object.
  go->AddComponent<Recorder>(&log);
  auto* button = go->AddComponent<Button>();
  button->onClick.AddListener([go] { Object::DestroyImmediate(go); });
  Touch(TouchPhase::Began, {500, 500});
  Touch(TouchPhase::Ended, {500, 500});
  EXPECT_EQ(GameObject::Find("ok"), nullptr);
  // There is no exit entry, because the object is gone before the pointer leaves it.
  EXPECT_EQ(log, (std::vector<std::string>{"ok:enter", "ok:down", "ok:up", "ok:click"}));
  // A second tap on the same spot would expose a pressed, hovered or selected object that was
  // still being held after its destruction.
  Touch(TouchPhase::Began, {500, 500});
  Touch(TouchPhase::Ended, {500, 500});
}

TEST_F(EventSystemTest, TwoFingersArePointersOfTheirOwn) {
  GameObject* a = MakeImage("a", canvas, {200, 200}, {-200, 0});
  a->AddComponent<Recorder>(&log);
  GameObject* b = MakeImage("b", canvas, {200, 200}, {200, 0});
  b->AddComponent<Recorder>(&log);
  // Both presses arrive in one frame and are handled in queue order, so the first finger's enter
  // and down come before the second's.
  player.QueueTouch({0, {300, 500}, TouchPhase::Began});
  player.QueueTouch({1, {700, 500}, TouchPhase::Began});
  Frame();
  player.QueueTouch({1, {700, 500}, TouchPhase::Ended});
  Frame();
  // Lifting finger 1 ends its own hover and leaves finger 0 on its image.
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(1));
  // The first finger still clicks, though another one pressed and released in between.
  Touch(TouchPhase::Ended, {300, 500}, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "b:enter", "b:down", "b:up", "b:click",
                                           "b:exit", "a:up", "a:click", "a:exit"}));
}

}  // namespace
}  // namespace quarle::engine::testing
