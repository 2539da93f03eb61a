// The player's touches and the interactive UI components as hot-fix code reaches them, in both
// execution engines: scripted fingers reach Input and, through the event system, the pointer
// triggers whose callbacks and engine events hot-fix code set; the widgets hold what hot-fix
// code writes and act on it.

#include <string>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/polygon_collider_2d.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_mask.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "ui/canvas_adaptive.h"
#include "ui/contry_click.h"
#include "ui/custom_scroll.h"
#include "ui/drag_dir_event_trigger.h"
#include "ui/image_scrol.h"
#include "ui/image_scroll.h"
#include "ui/inputs.h"
#include "ui/long_press_event_trigger.h"
#include "ui/long_press_or_click_event_trigger.h"
#include "ui/look_at_camera.h"
#include "ui/map_scroll_rect.h"
#include "ui/model_scrol.h"
#include "ui/non_rectangular_button_image.h"
#include "ui/ui_polygon_image.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;

// Sends scripted touches through the player and checks what hot-fix code hears, and has hot-fix
// code set widgets up whose effect is then measured. The fixture builds a screen of 1000 by 1000
// with an event system and a canvas that pointers can hit; tests place elements on it, let hot-fix
// code attach its listeners, then play samples frame by frame. Touches are queued first and take
// effect in the next Frame. "Heard" returns what was gathered since it was last read, so rows of a
// table have to run in order.
const char* kCases = "HotFix_Quarle.UiInputCases";
// A sixteenth is exact in binary, so sums carry no rounding error: 6 frames are 0.375 s, 12 are
// 0.75 s and 16 are 1 s.
constexpr float kStep = 1.0f / 16;  // frames add up to whole game-time values

// One finger sample, or `frames` frames without one (kHold).
struct Sample {
  // For a pause only the frame count matters; position and finger are ignored.
  TouchPhase phase;
  Vector2 at;
  int finger = 0;
  int frames = 1;
};
// Since this phase stands for a pause, Play cannot send a cancelled touch. The test of the touch
// phases queues its samples itself for that reason.
constexpr TouchPhase kHold = TouchPhase::Canceled;  // a pause, not a sample

class UiInput : public HotFixEngineTest {
 protected:
  void SetUp() override {
    HotFixEngineTest::SetUp();
    // A skip in the base set-up returns only from that function, so without this check the lines
    // below would go on to use a player that may not have been set up.
    if (IsSkipped()) return;
    // The square screen puts the canvas centre at (500, 500), the offset Element subtracts.
    // Changing the size here means changing it there.
    player->device().screenWidth = 1000;
    player->device().screenHeight = 1000;
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas = GameObject::Create("Canvas", nullptr, engine::TransformKind::Rect);
    canvas->AddComponent<engine::Canvas>();
    // Together with the event system, this is what turns a touch on the screen into a hit on an
    // element.
    canvas->AddComponent<engine::GraphicRaycaster>();
  }

  // An element of 200 x 200 centred at `at` (screen pixels) that pointers hit.
  template <typename T>
  GameObject* Element(const char* name, Vector2 at) {
    GameObject* o = GameObject::Create(name, canvas->transform(), engine::TransformKind::Rect);
    o->rectTransform()->SetSizeDelta({200, 200});
    // Anchored positions count from the centre of the canvas: an element at (200, 800) gets (-300,
    // 300) and covers 100 to 300 across and 700 to 900 up.
    o->rectTransform()->SetAnchoredPosition({at.x - 500, at.y - 500});
    o->AddComponent<T>();
    return o;
  }

  // A sample is queued and then its frames run, so two samples of the same finger never share a
  // frame. A pause queues nothing and only lets time pass, leaving the finger where it was.
  void Play(const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
      if (s.phase != kHold) player->QueueTouch({s.finger, s.at, s.phase});
      for (int f = 0; f < s.frames; ++f) Frame(kStep);
    }
  }

  // A map over the whole screen, "Map", whose content (of `size`, centred) has its anchor.
  MapScrollRect* Map(Vector2 size, GameObject*& content) {
    GameObject* view = Element<engine::Image>("Map", {500, 500});
    view->rectTransform()->SetSizeDelta({1000, 1000});
    content = GameObject::Create("Content", view->transform(), engine::TransformKind::Rect);
    content->rectTransform()->SetSizeDelta(size);
    // The anchor must exist under the content, by this name, before the view is activated again,
    // because the map looks for it when it wakes.
    GameObject::Create("anchorsPoint", content->transform(), engine::TransformKind::Rect);
    view->SetActive(false);  // the map finds its anchor when it wakes, as a template's would
    auto* map = view->AddComponent<MapScrollRect>();
    // Set while the view is inactive, so the map already has its content at the moment it wakes.
    map->SetContent(content->rectTransform());
    map->movementType = engine::MovementType::Unrestricted;  // no elastic pull after the fingers lift
    view->SetActive(true);
    return map;
  }

  GameObject* canvas = nullptr;
};

TEST_P(UiInput, HotFixCodeReadsEachFramesTouchesWithTheirPhasesAndMovement) {
  struct Case {
    std::vector<engine::Touch> queued;  // before the frame
    const char* expected;               // what Input tells hot-fix code in that frame
  };
  // Movement is measured from the finger's last position: (300, 100) to (340, 130) gives (40, 30).
  // A finger without a new sample is reported as Stationary, and one that ended or was cancelled
  // still counts in that frame and is gone in the next.
  const Case cases[] = {
      {{{0, {100, 100}, TouchPhase::Began}, {1, {300, 100}, TouchPhase::Began}},
       "2|0 Began (100.0, 100.0) (0.0, 0.0)|1 Began (300.0, 100.0) (0.0, 0.0)"},
      {{{1, {340, 130}, TouchPhase::Moved}},
       "2|0 Stationary (100.0, 100.0) (0.0, 0.0)|1 Moved (340.0, 130.0) (40.0, 30.0)"},
      {{{0, {90, 100}, TouchPhase::Ended}},
       "2|0 Ended (90.0, 100.0) (-10.0, 0.0)|1 Stationary (340.0, 130.0) (0.0, 0.0)"},
      {{{1, {340, 130}, TouchPhase::Canceled}}, "1|1 Canceled (340.0, 130.0) (0.0, 0.0)"},
      {{}, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    for (const engine::Touch& t : c.queued) player->QueueTouch(t);
    Frame(kStep);
    EXPECT_EQ(Text(kCases, "Touches"), c.expected);
  }
  // The last row left a frame without touches, so even index 0 is out of range and must raise an
  // exception that hot-fix code can catch by type.
  try {
    Call(kCases, "TouchOutOfRange");
    ADD_FAILURE() << "a touch past touchCount was handed out";
  } catch (const engine::ClrException& e) {
    EXPECT_EQ(e.TypeName(), "System.ArgumentException");
    EXPECT_EQ(e.Message(), "Input.GetTouch: no touch 0 in this frame");
  }
}

TEST_P(UiInput, TwoFingersZoomTheMapAboutThePointBetweenThemInHotFixCode) {
  GameObject* content = nullptr;
  MapScrollRect* map = Map({600, 600}, content);
  // Confirms that the map found its anchor on waking; the end of the test dereferences it.
  ASSERT_TRUE(map->anchorsPoint);
  struct Step {
    Vector2 a, b;  // the two fingers (moved, or put down on the first step)
    const char* zoom;
  };
  // The fingers' midpoint (400, 600) stays put: the content's centre, 100 to the right of it
  // and 100 below, moves out with the scale.
  const Step steps[] = {
      {{300, 600}, {500, 600}, "start 200 True"},
      {{250, 600}, {550, 600}, "1.5 (550.0, 450.0, 0.0)"},
      {{150, 600}, {650, 600}, "2.2 (620.0, 380.0, 0.0)"},  // held at MaxScaleOffces
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.zoom);
    // Compares addresses to recognise the first row, where the fingers are put down; later rows
    // only move them.
    const TouchPhase phase = &s == steps ? TouchPhase::Began : TouchPhase::Moved;
    player->QueueTouch({0, s.a, phase});
    player->QueueTouch({1, s.b, phase, {}});
    Frame(kStep);
    EXPECT_EQ(Text(kCases, "Pinch", {ClrValue("Map")}), s.zoom);
  }
  EXPECT_EQ(map->touchNum, 2) << "the map saw the two fingers and left the dragging to them";
  // Both fingers lift in the same frame, so no single finger is left over to start dragging the
  // map.
  player->QueueTouch({0, {150, 600}, TouchPhase::Ended});
  player->QueueTouch({1, {650, 600}, TouchPhase::Ended});
  // The comparison is exact, so the spring has to end on MaxScale itself and not just near it.
  ASSERT_TRUE(StepUntil([&] { return content->transform()->localScale().x == map->MaxScale; }, 20, kStep))
      << "the scale springs back to MaxScale, holding the anchor";
  EXPECT_EQ(Text(kCases, "Pinch", {ClrValue("Map")}), "idle");
  // The anchor still lies at the fingers' midpoint after the spring back, which shows that the
  // correction also scaled about that point and not about the content's centre.
  const engine::Vector3 anchor = map->anchorsPoint->position();
  EXPECT_NEAR(anchor.x, 400, 1e-3f);
  EXPECT_NEAR(anchor.y, 600, 1e-3f);
}

TEST_P(UiInput, HotFixCodeHandsAMarkersDragsOnToTheMap) {
  GameObject* content = nullptr;
  MapScrollRect* map = Map({2000, 2000}, content);
  // Without this the content would coast on after the finger lifts, and the final position would
  // depend on time.
  map->inertia = false;
  GameObject* marker = GameObject::Create("Marker", content->transform(), engine::TransformKind::Rect);
  marker->rectTransform()->SetSizeDelta({200, 200});
  // The image makes the marker a target for pointers. As it lies on top of the map, the touches go
  // to it, and the map moves only if they are handed on.
  marker->AddComponent<engine::Image>();
  Call(kCases, "ForwardDrags", {ClrValue("Marker"), ClrValue("Map")});
  struct Case {
    bool enabled;
    float moved;  // the content's x after a drag of 100 to the right: the drag begins at 60
    const char* heard;
  };
  // The drag begins at 60, so of the 100 pixels only 100 - 60 = 40 reach the content. With
  // dragging disabled the marker hears the same two drags but the content stays at 0.
  for (const Case& c : {Case{true, 40, "drag 0;drag 0"}, Case{false, 0, "drag 0;drag 0"}}) {
    SCOPED_TRACE(c.enabled);
    // The first row shifted the content and the marker with it; the reset puts the marker back
    // under the finger.
    content->rectTransform()->SetAnchoredPosition({0, 0});
    map->IsEnabledDrag = c.enabled;
    const Vector2 at = {500, 500};
    Play({{TouchPhase::Began, at},
          {TouchPhase::Moved, {at.x + 60, at.y}},
          {TouchPhase::Moved, {at.x + 100, at.y}},
          {TouchPhase::Ended, {at.x + 100, at.y}}});
    EXPECT_NEAR(content->rectTransform()->anchoredPosition().x, c.moved, 1e-3f);
    EXPECT_EQ(Text(kCases, "Heard"), c.heard);
  }
}

TEST_P(UiInput, TheMasksHotFixCodeAddsHideTheirContentFromThePointer) {
  GameObject* viewport = Element<engine::Image>("Viewport", {500, 500});  // 400..600 on both axes
  GameObject* inside = GameObject::Create("Inside", viewport->transform(), engine::TransformKind::Rect);
  // Far larger than the viewport, so that (800, 500) hits the content when nothing clips it.
  inside->rectTransform()->SetSizeDelta({1000, 1000});
  inside->AddComponent<engine::Image>();
  // Attaches the listener once, before any mask exists; the rows below only change the masks.
  EXPECT_EQ(Text(kCases, "Mask", {ClrValue("Viewport"), ClrValue("listen")}), "no rect mask, no mask");
  struct Case {
    const char* step;
    const char* found;
    const char* heard;  // a tap inside the viewport, then one at (800, 500) on the content outside it
  };
  // The steps build on each other. "unclip" leaves the rect mask in place but disabled, so in the
  // last row the clipping can only come from the graphic mask. A missing second "click" means that
  // the tap outside the viewport found nothing.
  const Case cases[] = {
      {"none", "no rect mask, no mask", "click;click"},
      {"clip", "rect mask True, no mask", "click"},
      {"unclip", "rect mask False, no mask", "click;click"},
      {"graphic mask", "rect mask False, mask False", "click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(Text(kCases, "Mask", {ClrValue("Viewport"), ClrValue(c.step)}), c.found);
    for (const Vector2 at : {Vector2{500, 500}, Vector2{800, 500}}) Play({{TouchPhase::Began, at}, {TouchPhase::Ended, at}});
    EXPECT_EQ(Text(kCases, "Heard"), c.heard);
  }
  const auto* mask = viewport->GetComponent<engine::Mask>();
  ASSERT_NE(mask, nullptr);
  // Clipping works although the mask's own graphic is hidden, as the "mask False" of the last row
  // reports.
  EXPECT_FALSE(mask->showMaskGraphic);
}

TEST_P(UiInput, ScriptedTouchesRaiseTheTriggersHotFixCodeListensTo) {
  // The four elements stand in separate corners and do not overlap, so a touch can reach only one
  // of them.
  Element<engine::Image>("Card", {200, 800});
  auto* press = Element<engine::Image>("Marker", {800, 800})->AddComponent<LongPressEventTrigger>();
  Element<engine::Image>("Button", {200, 200})->AddComponent<LongPressOrClickEventTrigger>();
  auto* dir = Element<engine::Image>("Grid", {800, 200})->AddComponent<DragDirEventTrigger>();
  Call(kCases, "ListenTriggers",
       {ClrValue("Card"), ClrValue("Marker"), ClrValue("Button"), ClrValue("Grid")});
  // This threshold and the distance of 50 below were set by hot-fix code and decide the outcome of
  // the rows: 0.375 s is too short for the marker and 0.75 s long enough, 30 pixels on the grid
  // are a tap and 60 a step.
  EXPECT_FLOAT_EQ(press->durationThreshold, 0.5f);
  EXPECT_FLOAT_EQ(dir->DragMinDis, 50);
  EXPECT_EQ(
      Text(kCases, "Settings", {ClrValue("Card"), ClrValue("Marker"), ClrValue("Button"), ClrValue("Grid")}),
      "0.5 10 False|0.7 0.25 10 True 1|50 False|True");

  const Vector2 card{200, 800}, marker{800, 800}, button{200, 200}, grid{800, 200};
  struct Case {
    const char* what;
    std::vector<Sample> samples;
    const char* heard;
  };
  // Drag amounts are per sample, not from the start: moving to 30 and then 50 gives 30 and 20. The
  // button held 0.375 s hears "down" but not "long"; held 1 s it hears both, and the long press
  // takes the place of the click. The grid's step names the point where the press began.
  const Case cases[] = {
      {"a tap on the card", {{TouchPhase::Began, card}, {TouchPhase::Ended, card}}, "click 7"},
      {"a drag of the card: no click at its end",
       {{TouchPhase::Began, card},
        {TouchPhase::Moved, {card.x + 30, card.y}},
        {TouchPhase::Moved, {card.x + 50, card.y}},
        {TouchPhase::Ended, {card.x + 50, card.y}}},
       "begin 7;drag (30.0, 0.0);drag (20.0, 0.0);end True"},
      {"a marker held 0.375 s",
       {{TouchPhase::Began, marker}, {kHold, {}, 0, 6}, {TouchPhase::Ended, marker}},
       ""},
      {"a marker held 0.75 s",
       {{TouchPhase::Began, marker}, {kHold, {}, 0, 12}, {TouchPhase::Ended, marker}},
       "long press True"},
      // A lifted finger leaves the element too: its exit is a second onUp.
      {"a quick tap on the button",
       {{TouchPhase::Began, button}, {TouchPhase::Ended, button}},
       "up;click;up"},
      {"the button held 0.375 s",
       {{TouchPhase::Began, button}, {kHold, {}, 0, 6}, {TouchPhase::Ended, button}},
       "down;up;click;up"},
      {"the button held 1 s",
       {{TouchPhase::Began, button}, {kHold, {}, 0, 16}, {TouchPhase::Ended, button}},
       "down;long;up;up"},
      {"a drag on the grid shorter than DragMinDis",
       {{TouchPhase::Began, grid},
        {TouchPhase::Moved, {grid.x - 30, grid.y}},
        {TouchPhase::Ended, {grid.x - 30, grid.y}}},
       "tap"},
      {"a drag on the grid to the left",
       {{TouchPhase::Began, grid},
        {TouchPhase::Moved, {grid.x - 60, grid.y}},
        {TouchPhase::Ended, {grid.x - 60, grid.y}}},
       "step (-1, 0) from (800.0, 200.0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(c.samples);
    EXPECT_EQ(Text(kCases, "Heard"), c.heard);
  }
}

TEST_P(UiInput, AnInputFieldsTextEventsReachHotFixListeners) {
  GameObject* field = Element<engine::Text>("Name", {500, 500});
  auto* input = field->AddComponent<engine::InputField>();
  // The text component is connected before Inputs is added and the frame runs, so the field is
  // complete when Inputs starts.
  input->SetTextComponent(field->GetComponent<engine::Text>());
  field->AddComponent<Inputs>();
  Frame(kStep);  // Inputs finds its field when it starts
  // Listeners are attached after that frame, once Inputs has found its field.
  Call(kCases, "ListenInput", {ClrValue("Name")});
  // Setting the text from C++ raises only the change event. The end event comes from hot-fix
  // code's TypeAndEnd, which raises both, the change first.
  input->SetText("Ada");
  EXPECT_EQ(Text(kCases, "Heard"), "changed Ada");
  EXPECT_EQ(Text(kCases, "TypeAndEnd", {ClrValue("Name"), ClrValue("Grace")}), "Grace");
  EXPECT_EQ(input->text(), "Grace");
  EXPECT_EQ(Text(kCases, "Heard"), "changed Grace;ended Grace");
}

TEST_P(UiInput, HotFixCodeSetsTheWidgetsAndTheyActOnIt) {
  GameObject* frame = GameObject::Create("Frame");
  // With this offset and a scale of 2, a local point (1, 1) lands at (10 + 2, 20 + 2) = (12, 22)
  // and (0, -1) at (10, 18).
  frame->transform()->SetLocalPosition({10, 20, 0});
  frame->transform()->SetLocalScale({2, 2, 2});
  EXPECT_EQ(Text(kCases, "TransformPoints", {ClrValue("Frame")}), "(12.0, 22.0) (10.0, 18.0)");

  GameObject* view = Element<engine::Image>("Scroll", {500, 500});
  view->AddComponent<CustomScroll>();
  GameObject::Create("Content", view->transform(), engine::TransformKind::Rect);
  // The part before the bar is the state before hot-fix code writes: the view has no content until
  // it is assigned there.
  EXPECT_EQ(Text(kCases, "Scroll", {ClrValue("Scroll"), ClrValue("Content")}),
            "null (0.0, 0.0)|Content False True (1080.0, 2400.0) Content True");

  GameObject* turn = Element<engine::Image>("Turn", {500, 500});
  turn->AddComponent<ImageScrol>();
  GameObject* camera = GameObject::Create("Camera");
  GameObject* globe = GameObject::Create("Globe");
  // The two children give the globe something to list; their names return in creation order as
  // "Paris,Lima,".
  GameObject::Create("Paris", globe->transform());
  GameObject::Create("Lima", globe->transform());
  globe->AddComponent<ModelScrol>();
  globe->AddComponent<ContryClick>();
  GameObject* ground = Element<engine::RawImage>("Ground", {500, 900});
  ground->AddComponent<ImageScroll>();
  GameObject* board = GameObject::Create("Board");
  board->transform()->SetLocalPosition({0, 0, 5});
  board->AddComponent<LookAtCamera>();
  // Lets the components start before hot-fix code configures them, so their own start cannot
  // overwrite the settings.
  Frame(kStep);
  Call(kCases, "SetUpWidgets",
       {ClrValue("Turn"), ClrValue("Globe"), ClrValue("Camera"), ClrValue("Ground"), ClrValue("Board")});
  // In these 0.25 s the ground's offset reaches 0.25 and 0.0625, printed as 0.063, which is a rate
  // of 1 and 0.25 per second.
  for (int f = 0; f < 4; ++f) Frame(kStep);  // the ground scrolls a quarter of a second
  EXPECT_EQ(
      Text(kCases, "Widgets", {ClrValue("Turn"), ClrValue("Globe"), ClrValue("Ground"), ClrValue("Board")}),
      "Globe True False 0.5|3 True False False|Camera (0.0, 1.0, -9.0) Paris,Lima,|Ground 0.25 0.063|Globe "
      "False");
  EXPECT_EQ(globe->GetComponent<ContryClick>()->cam.Get(), camera->transform());

  // A 40-pixel drag on the turn element turns the globe by -40 x 0.5 degrees about y.
  Play({{TouchPhase::Began, {500, 500}},
        {TouchPhase::Moved, {520, 500}},
        {TouchPhase::Moved, {540, 500}},
        {TouchPhase::Ended, {540, 500}}});
  // Euler angles are read back between 0 and 360, so a turn of -20 degrees appears as 340.
  EXPECT_NEAR(globe->transform()->localEulerAngles().y, 340, 1e-3f) << "two drags of 20 pixels: -20 degrees";
}

TEST_P(UiInput, APolygonImageTakesOnlyTheTouchesInsideTheAreaHotFixCodeShaped) {
  // Both elements cover the same square. The one created second is drawn later and therefore lies
  // on top.
  Element<UIPolygonImage>("Country", {500, 500})->AddComponent<engine::PolygonCollider2D>();
  Element<NonRectangularButtonImage>("Island", {500, 500})->AddComponent<engine::PolygonCollider2D>();
  EXPECT_EQ(Text(kCases, "Shape", {ClrValue("Country"), ClrValue(100.0f), ClrValue(100.0f)}),
            "3 UIPolygonImage");
  EXPECT_EQ(Text(kCases, "Shape", {ClrValue("Island"), ClrValue(50.0f), ClrValue(50.0f)}),
            "3 NonRectangularButtonImage");
  struct Case {
    Vector2 at;
    bool country, island;  // the filters, without an event camera
    const char* heard;     // a tap there
  };
  // All three points lie inside the 200-pixel squares, so only the shaped areas can tell them
  // apart. At (480, 490) the island on top declines the touch and it falls through to the country;
  // at (590, 590) both decline.
  const Case cases[] = {
      {{420, 420}, true, true, "hit Island"},  // the island is on top
      {{480, 490}, true, false, "hit Country"},
      {{590, 590}, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x));
    // Asks each filter directly first, then taps the same spot, so a wrong answer can be told
    // apart from a wrong choice between the two elements.
    for (const auto& [name, expected] : {std::pair{"Country", c.country}, std::pair{"Island", c.island}})
      EXPECT_EQ(Call(kCases, "Hits", {ClrValue(name), ClrValue(c.at.x), ClrValue(c.at.y), ClrValue(false)})
                    .AsBool(),
                expected)
          << name;
    Play({{TouchPhase::Began, c.at}, {TouchPhase::Ended, c.at}});
    EXPECT_EQ(Text(kCases, "Heard"), c.heard);
  }

  // Hot-fix code gets null, not an exception, as long as no camera is marked as the main one.
  EXPECT_EQ(Text(kCases, "MainCamera"), "null");
  GameObject* eye = GameObject::Create("Eye");
  // Ten units in front of the origin plane, the depth that ends the second point in the text
  // below.
  eye->transform()->SetLocalPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->mainCamera = true;
  Frame(kStep);
  EXPECT_EQ(Text(kCases, "MainCamera"), "Eye (0.4, 4.6, 0.0) (540.0, 960.0, 10.0)");
  // Through the camera the country tests the viewport point (0.42, 0.42), far outside its
  // polygon around (500, 500).
  EXPECT_FALSE(Call(kCases, "Hits", {ClrValue("Country"), ClrValue(420.0f), ClrValue(420.0f), ClrValue(true)})
                   .AsBool());
}

TEST_P(UiInput, HotFixCodeReadsAndOverridesTheCanvasFitTheAdaptationChose) {
  GameObject* root = GameObject::Create("Root", nullptr, engine::TransformKind::Rect);
  root->AddComponent<engine::Canvas>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  // The reference ratio is 1080 / 1920 = 0.5625. The first screen, at 0.45, is narrower and is
  // fitted by width with match 0; the second, at 0.625, is wider and is fitted by height with
  // match 1.
  scaler->SetReferenceResolution({1080, 1920});
  auto* adaptive = root->AddComponent<CanvasAdaptive>();
  struct Case {
    int width, height;
    const char* chosen;  // match, reference, mode, ratio
  };
  const Case cases[] = {
      {1080, 2400, "0 (1080.0, 1920.0) WidthControlsHeight 0.45"},
      {1600, 2560, "1 (1080.0, 1920.0) HeightControlsWidth 0.625"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    player->device().screenWidth = c.width;
    player->device().screenHeight = c.height;
    // Fit reports the chosen values first and then overrides them, which is why the scaler and the
    // fitter hold something else below. The second row starts from the first one's override, so
    // its values must have been worked out afresh.
    EXPECT_EQ(Text(kCases, "Fit", {ClrValue("Root")}), c.chosen);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.5f);
    EXPECT_EQ(adaptive->aspect->aspectMode(), engine::AspectMode::FitInParent);
  }
}

// Every test above runs once for each value of BothEngines(), named through EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, UiInput, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
