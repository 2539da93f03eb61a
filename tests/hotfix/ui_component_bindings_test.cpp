// The framework's UI components as hot-fix code reaches them, in both execution engines:
// what it writes is what the component holds, what the component measures is what it reads,
// and a component destroyed under a kept wrapper is an ArgumentException.

#include <functional>
#include <string>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/dotween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/text.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "ui/canvas_adaptive.h"
#include "ui/custom_scroll.h"
#include "ui/drag_dir_event_trigger.h"
#include "ui/event_listener.h"
#include "ui/image_sprite_index.h"
#include "ui/path_gim.h"
#include "ui/ui_effect_sort.h"
#include "ui/ui_lang_text.h"
#include "ui/lifecycle_dispatcher.h"
#include "ui/map_scroll_rect.h"
#include "ui/model_outlet.h"
#include "ui/ui_outlet.h"
#include "ui/ui_skin.h"
#include "hotfix/ui_natives.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::LogType;
using engine::Rect;

// Drives UI components from two sides. A test builds them on named GameObjects, calls methods of
// the hot-fix class named here through Call or Text, and compares the C++ fields and the returned
// strings. Objects cross the boundary by name, so names within a test have to be distinct. What
// hot-fix callbacks hear is gathered on that side, and reading "Heard" yields what came since the
// last reading, so the case tables are ordered scripts whose later rows rest on earlier ones.
// Several tests end by destroying a component whose wrapper hot-fix code still holds, after which
// the C++ pointers to it must not be used.
const char* kCases = "HotFix_Quarle.UiComponentCases";

class UiComponents : public HotFixEngineTest {
 protected:
  // The UI natives are registered ahead of the base set-up, so they are already in place for
  // whatever hot-fix code that set-up brings up.
  void SetUp() override {
    RegisterUiNatives();
    HotFixEngineTest::SetUp();
  }
  // Tweens are killed through a static call and do not belong to the fixture. Stopping them first
  // keeps a half-finished one from reaching into objects of a test that is over.
  void TearDown() override {
    engine::DOTween::KillAll();
    HotFixTest::TearDown();
  }

  // Makes a root object with a RectTransform; with a plain transform, rectTransform() would have
  // nothing to give the tests that position or size the element.
  engine::GameObject* Element(const std::string& name) {
    return engine::GameObject::Create(name, nullptr, engine::TransformKind::Rect);
  }
  engine::Text* Labelled(const std::string& name, const std::string& text) {
    engine::Text* label = Element(name)->AddComponent<engine::Text>();
    label->SetText(text);
    return label;
  }
  // Counts error lines that contain the text, not occurrences: each comparison adds 0 or 1, so a
  // line holding the text twice still counts once.
  int ErrorsWith(const std::string& text) {
    int count = 0;
    for (const std::string& e : log.Lines(LogType::Error)) count += e.find(text) != std::string::npos;
    return count;
  }

  // Keeps a wrapper with `keep`, destroys `object`, then uses the wrapper with `use`: the error.
  std::string ErrorAfterDestroy(const std::string& keep, const std::string& use, engine::GameObject* object) {
    // The wrapper has to be taken while the object lives, and the name is read here because the
    // object is gone one line later. The second call passes no argument, so hot-fix code can only
    // use what it kept.
    Call(kCases, keep, {ClrValue(object->name())});
    engine::Object::DestroyImmediate(object);
    try {
      Call(kCases, use);
      return "no error";
    } catch (const engine::ClrException& e) {
      // Joins type and message into one string, which lets a single predicate check both. When
      // nothing is thrown the result is "no error", which that predicate rejects.
      return e.TypeName() + ": " + e.Message();
    }
  }
};

// The type name must stand at position 0, so an ArgumentException merely quoted inside another
// error's message does not pass.
bool IsDestroyedError(const std::string& error) {
  return error.find("System.ArgumentException: ") == 0 && error.find("has been destroyed") != std::string::npos;
}

// One component lives through all the rows, so a row also shows what survives a change of screen.
TEST_P(UiComponents, HotFixCodeReadsTheMeasuredCutoutsAndOverwritesTheHeightsAndScale) {
  engine::GameObject* canvas = Element("Canvas");
  auto* adaptive = canvas->AddComponent<CanvasAdaptive>();
  struct Case {
    int width, height;
    std::vector<Rect> cutouts;
    std::string expected;  // heights, scale | the cutouts SDKManager.GetCutouts returns
  };
  // The scale follows the current screen while the heights do not shrink: 2400 / 1920 gives 1.25
  // in the second row, and back at 1920 the scale is 1 again although the heights remain 100 and
  // 50.
  const Case cases[] = {
      {1080, 1920, {}, "0 0 1|"},
      {1080, 2400, {{0, 2300, 200, 80.5f}, {900, 2320, 100, 120}}, "100 50 1.25|0,2300,200,80.5;900,2320,100,120;"},
      {1080, 1920, {}, "100 50 1|"},  // the tallest cutout seen stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    player->device().screenWidth = c.width;
    player->device().screenHeight = c.height;
    player->device().cutouts = c.cutouts;
    EXPECT_EQ(Text(kCases, "Adapt", {ClrValue("Canvas")}), c.expected);
  }

  // Three different values, so two fields written in each other's place would show up below.
  Call(kCases, "Overwrite", {ClrValue("Canvas"), ClrValue(40), ClrValue(12), ClrValue(1.5f)});
  EXPECT_EQ(adaptive->CutoutsHeight, 40);
  EXPECT_EQ(adaptive->CutoutsBottonHeight, 12);
  EXPECT_FLOAT_EQ(adaptive->HightScale, 1.5f);

  // Destroys the canvas object and the component on it, so this has to stay the last use of
  // adaptive.
  EXPECT_PRED1(IsDestroyedError, ErrorAfterDestroy("KeepAdaptive", "UseKeptAdaptive", canvas));
}

TEST_P(UiComponents, HotFixCodeReadsTheRegistriesAndSkinsAndSnapshotsRectangles) {
  engine::Text* title = Labelled("Title", "Welcome");
  engine::GameObject* screen = Element("Screen");
  auto* outlet = screen->AddComponent<UIOutlet>();
  // The third entry names a type but holds no object. It must still be listed, with "null" in
  // place of the object's description.
  outlet->OutletInfos = {{"Title", "Text", title}, {"Root", "GameObject", screen}, {"Gone", "Button", nullptr}};
  EXPECT_EQ(Text(kCases, "Outlets", {ClrValue("Screen")}),
            "Title Text Title (Text);Root GameObject Screen (GameObject);Gone Button null;");

  auto* model = Element("Model")->AddComponent<ModelOutlet>();
  // Keys and object names differ on purpose of the lookup: "Weapon" must lead to the object called
  // "Sword". "Hand" has no Text component, and "Tail" below is not registered at all.
  model->OutletInfos = {{"Weapon", Labelled("Sword", "sword")->transform()}, {"Hand", Element("Hand")->transform()}};
  struct NodeCase {
    const char* name;
    const char* expected;  // the node's name, then its text
  };
  for (const NodeCase& c : {NodeCase{"Weapon", "Sword sword"}, {"Hand", "Hand no text"}, {"Tail", "null no text"}})
    EXPECT_EQ(Text(kCases, "Node", {ClrValue("Model"), ClrValue(c.name)}), c.expected) << c.name;

  engine::RectTransform* rect = title->gameObject()->rectTransform();
  // Position and size are set before the skins are built, because RectInfo copies them from the
  // element at that moment; the expected (1, 2) and (3, 4) come from here.
  rect->SetAnchoredPosition({1, 2});
  rect->SetSizeDelta({3, 4});
  auto* skin = Element("Skins")->AddComponent<UISkin>();
  // Id 2 occurs twice. A lookup by id yields the first match, name 20, while the entry named 21
  // shows up only when the whole list is printed.
  skin->dicSkinInfo = {{1, 10, {}}, {2, 20, {RectInfo(title->gameObject())}}, {2, 21, {}}};
  struct SkinCase {
    int currSkinId;
    const char* expected;  // id, name, then each rectangle's element, position, size and IsShow
  };
  // Choosing id 5, which no entry has, gives "null", yet the id itself is still stored in
  // currSkinId.
  for (const SkinCase& c : {SkinCase{2, "2 20 Title(1.0, 2.0, 0.0)(3.0, 4.0)False"}, {1, "1 10"}, {5, "null"}}) {
    EXPECT_EQ(Text(kCases, "Skin", {ClrValue("Skins"), ClrValue(c.currSkinId)}), c.expected);
    EXPECT_EQ(skin->currSkinId, c.currSkinId);
  }
  // The loop above left currSkinId at 5, so an existing skin is chosen again before hot-fix code
  // stores its altered copy.
  Call(kCases, "Skin", {ClrValue("Skins"), ClrValue(2)});
  Call(kCases, "ChooseSkin", {ClrValue("Skins")});
  // The lines below dereference the optional and index its list, so a missing value has to end the
  // test here.
  ASSERT_TRUE(skin->currSkin.has_value());
  EXPECT_EQ(skin->currSkin->skinName, 7);
  ASSERT_EQ(skin->currSkin->objRectInfo.size(), 1u);
  EXPECT_EQ(skin->currSkin->objRectInfo[0].obj.Get(), title->gameObject());
  EXPECT_EQ(skin->currSkin->objRectInfo[0].anchoredPosition, (engine::Vector3{9, 9, 0}));
  EXPECT_TRUE(skin->currSkin->objRectInfo[0].IsShow);
  EXPECT_EQ(skin->CurrSkin()->skinName, 20) << "reading the current skin does not consult the stored copy";
  // The part after "kept" is the stored copy, with name 7 and position (9, 9). Entry 2 in the list
  // still reads 20 and (1, 2), which shows that changing the copy did not write through to the
  // list.
  EXPECT_EQ(Text(kCases, "Skins", {ClrValue("Skins")}),
            "1 10;2 20 Title(1.0, 2.0, 0.0)(3.0, 4.0)False;2 21;kept 2 7 Title(9.0, 9.0, 0.0)(3.0, 4.0)True");
  // Hot-fix code now assigns the list as a whole: id 1 disappears, the second entry becomes 2 99,
  // an entry 3 30 is added, and the stored copy is cleared.
  Call(kCases, "ReplaceSkins", {ClrValue("Skins"), ClrValue("Title")});
  EXPECT_EQ(Text(kCases, "Skins", {ClrValue("Skins")}),
            "2 20 Title(1.0, 2.0, 0.0)(3.0, 4.0)False;2 99;3 30 Title(1.0, 2.0, 0.0)(3.0, 4.0)True;kept null");
  ASSERT_EQ(skin->dicSkinInfo.size(), 3u);
  // The index is the place in the list, not a skin id: place 2 is the entry with id 3.
  EXPECT_EQ(skin->dicSkinInfo[2].objRectInfo.at(0).obj.Get(), title->gameObject());
  EXPECT_FALSE(skin->currSkin.has_value());

  // Anchor and pivot now differ from each other. The text shows one decimal, so the pivot (0.25,
  // 0.75) prints as (0.3, 0.8); the exact value is compared after ApplyRect.
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.25f, 0.75f});
  EXPECT_EQ(Text(kCases, "TakeRect", {ClrValue("Title")}),
            "(1.0, 2.0, 0.0) (1.0, 1.0) (0.5, 0.5) (3.0, 4.0) (0.3, 0.8)");
  // Moves the rectangle away from the values just taken, so that ApplyRect has something to
  // restore. That call gets no argument and works from the snapshot hot-fix code kept.
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta({8, 8});
  Call(kCases, "ApplyRect");
  EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{1, 2}));
  EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{3, 4}));
  EXPECT_EQ(rect->pivot(), (engine::Vector2{0.25f, 0.75f}));
  // An object without a RectTransform does not throw when its rectangle is taken: the snapshot is
  // all zeros and one error naming the object is logged.
  engine::GameObject::Create("Plain", nullptr, engine::TransformKind::Plain);
  EXPECT_EQ(Text(kCases, "TakeRect", {ClrValue("Plain")}), "(0.0, 0.0, 0.0) (0.0, 0.0) (0.0, 0.0) (0.0, 0.0) (0.0, 0.0)");
  EXPECT_EQ(ErrorsWith("请添加正确的对象[Plain]"), 1);

  EXPECT_PRED1(IsDestroyedError, ErrorAfterDestroy("KeepSkin", "UseKeptSkin", skin->gameObject()));
}

TEST_P(UiComponents, EventsOfHotFixCodesOwnCarryWhatEngineComponentsRaise) {
  // The last case reaches the event system through the static current(), which needs one to exist.
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  auto* slider = Element("Volume")->AddComponent<engine::Slider>();
  // The range 0 to 3 lets the values below through unclamped and makes 3 the full position, the
  // only row that expects "full True".
  slider->SetMinValue(0);
  slider->SetMaxValue(3);
  engine::GameObject* card = Element("Card");
  card->AddComponent<EventListener>();
  Call(kCases, "RelayEvents", {ClrValue("Volume"), ClrValue("Card")});
  struct Case {
    std::function<void()> raise;
    const char* heard;
  };
  // The rows share one set of listeners. "once" is gone after the first change, the listener that
  // throws at 2 does not stop those after it, and "late", added during the change to 3, is first
  // heard at the next one. The value 1.2 is heard as 1.
  const Case cases[] = {
      {[&] { slider->SetValue(1); }, "once 1;step 1;after 1;full False"},
      {[&] { slider->SetValue(2); }, "step 2;after 2;full False"},  // the one that throws is skipped over
      {[&] { slider->SetValue(3); }, "step 3;after 3;full True"},  // one added while running waits
      {[&] { slider->SetValue(1.2f); }, "step 1;after 1;late 1;full False"},
      {[&] { engine::EventSystem::current()->SetSelectedGameObject(card); }, "selected Card"},
  };
  for (const Case& c : cases) {
    c.raise();
    EXPECT_EQ(Text(kCases, "Heard"), c.heard);
  }
  // The slider changed four times but the failure is logged once, for the step to 2.
  EXPECT_EQ(ErrorsWith("an event listener failed: no second step"), 1);
  EXPECT_EQ(Text(kCases, "RelayCounts"), "4 1 1|0");
  // The previous row already emptied the record, so an empty text shows that asking for the counts
  // raised nothing further.
  EXPECT_EQ(Text(kCases, "Heard"), "");
}

TEST_P(UiComponents, TheLifecycleDispatcherCallsTheCallbacksHotFixCodeSet) {
  engine::GameObject* element = Element("Life");
  auto* dispatcher = element->AddComponent<LifecycleDispatcher>();
  // The component was added to an active element before any callback was set, so its first
  // enabling goes unheard and the first row hears only "disable".
  Call(kCases, "ListenLifecycle", {ClrValue("Life")});
  EXPECT_EQ(Text(kCases, "LifecycleSet", {ClrValue("Life")}), "True True");
  struct Case {
    std::function<void()> step;
    const char* heard;
  };
  // The destroying row must be last, since element and dispatcher are gone after it. An active
  // element is disabled on the way out, hence "disable;destroy".
  const Case cases[] = {
      {[&] { element->SetActive(false); }, "disable"},
      {[&] { element->SetActive(true); }, "enable"},
      {[&] { dispatcher->Dispatch("open"); }, "event open"},
      {[&] { Call(kCases, "DispatchFromHotFix", {ClrValue("Life"), ClrValue("close")}); }, "event close"},
      {[&] { engine::Object::DestroyImmediate(element); }, "disable;destroy"},
  };
  for (const Case& c : cases) {
    c.step();
    EXPECT_EQ(Text(kCases, "Heard"), c.heard);
  }
  // Two events are dispatched, "open" from C++ and "close" from hot-fix code, and each logs one
  // failure. The first handler is still heard both times.
  EXPECT_EQ(ErrorsWith("a LifecycleDispatcher event failed: System.InvalidOperationException: event failed"), 2)
      << "the failing second handler of the combined callback is logged each time";
}

TEST_P(UiComponents, HotFixCodeWritesAndReadsEachMapField) {
  auto* map = Element("Map")->AddComponent<MapScrollRect>();
  // A name for hot-fix code is paired with a member pointer for C++, so one loop can check both
  // directions and a new field needs only a new row.
  struct FloatCase {
    const char* name;
    float MapScrollRect::*field;
  };
  const FloatCase floats[] = {
      {"scaleUnit", &MapScrollRect::scaleUnit},           {"MaxScale", &MapScrollRect::MaxScale},
      {"MinScale", &MapScrollRect::MinScale},             {"scaleOffset", &MapScrollRect::scaleOffset},
      {"autoInitSpeed", &MapScrollRect::autoInitSpeed},   {"VistaMoveSpeed", &MapScrollRect::VistaMoveSpeed},
      {"CloseShotMoveSpeed", &MapScrollRect::CloseShotMoveSpeed}, {"MaxScaleOffces", &MapScrollRect::MaxScaleOffces},
      {"MinScaleOffces", &MapScrollRect::MinScaleOffces}, {"distance", &MapScrollRect::distance},
      {"NewDistance", &MapScrollRect::NewDistance},
  };
  float value = 0.5f;  // each field its own value: 1.5, 2.5, ...
  for (const FloatCase& c : floats) {
    SCOPED_TRACE(c.name);
    value += 1;
    Call(kCases, "SetMapFloat", {ClrValue("Map"), ClrValue(c.name), ClrValue(value)});
    EXPECT_FLOAT_EQ(map->*c.field, value);
    // The way back uses a different value, so the read cannot be satisfied by what hot-fix code
    // wrote before. It is a whole number, which keeps the text simple: the first field is written
    // as 1.5, then set to 2 and read as "2".
    map->*c.field = value + 0.5f;
    EXPECT_EQ(Text(kCases, "GetMapValue", {ClrValue("Map"), ClrValue(c.name)}), std::to_string(static_cast<int>(value + 0.5f)));
  }
  struct FlagCase {
    const char* name;
    bool MapScrollRect::*field;
  };
  const FlagCase flags[] = {
      {"IsEnabledDrag", &MapScrollRect::IsEnabledDrag}, {"IsLock", &MapScrollRect::IsLock},
      {"IsStartScale", &MapScrollRect::IsStartScale},   {"IsInitScale", &MapScrollRect::IsInitScale},
      {"IsLookAt", &MapScrollRect::IsLookAt},           {"IsReadVisualAreaPos", &MapScrollRect::IsReadVisualAreaPos},
  };
  for (const FlagCase& c : flags) {
    SCOPED_TRACE(c.name);
    for (const bool flag : {true, false}) {
      Call(kCases, "SetMapFlag", {ClrValue("Map"), ClrValue(c.name), ClrValue(flag)});
      EXPECT_EQ(map->*c.field, flag);
      // Gives all the other flags the opposite value before the read, so a getter bound to the
      // wrong flag returns the wrong answer instead of passing by chance.
      for (const FlagCase& other : flags)
        if (other.field != c.field) map->*other.field = !flag;
      EXPECT_EQ(Text(kCases, "GetMapValue", {ClrValue("Map"), ClrValue(c.name)}), flag ? "True" : "False");
    }
  }

  engine::GameObject* anchor = Element("Anchor");
  Element("Area");
  // Vista starts out set, so finding it null after SetMapState proves that hot-fix code's null was
  // written and not merely left as it was.
  map->Vista = Element("Far")->rectTransform();
  Call(kCases, "SetMapState", {ClrValue("Map"), ClrValue("Anchor"), ClrValue("Area")});
  // The vectors use the numbers 1 to 13 once each, so a swapped field or component cannot go
  // unnoticed.
  EXPECT_EQ(map->WorldPos, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(map->LookAtBeforeConnetPos, (engine::Vector3{4, 5, 6}));
  EXPECT_EQ(map->LookAtBeforeConnetScale, (engine::Vector3{7, 8, 9}));
  EXPECT_EQ(map->VistaPos, (engine::Vector2{10, 11}));
  EXPECT_EQ(map->CloseShotPos, (engine::Vector2{12, 13}));
  EXPECT_EQ(map->anchorsPoint.Get(), anchor->rectTransform());
  EXPECT_EQ(map->visualArea->gameObject()->name(), "Area");
  EXPECT_EQ(map->Vista.Get(), nullptr);
  EXPECT_EQ(map->WorldPosVisualArea[0], (engine::Vector2{-5, -5}));
  EXPECT_EQ(map->WorldPosVisualArea[1], (engine::Vector2{5, 5}));
  EXPECT_EQ(map->times, (std::vector<float>{0.2f, 0.1f}));
  EXPECT_EQ(map->touchNum, 2);
  // Only these two values change from the C++ side. The text below must show them as (-1, 0, 1)
  // and (6, 7), next to the values SetMapState left in the other fields.
  map->WorldPos = {-1, 0, 1};
  map->WorldPosVisualArea[1] = {6, 7};
  EXPECT_EQ(Text(kCases, "MapState", {ClrValue("Map")}),
            "(-1.0, 0.0, 1.0) (7.0, 8.0, 9.0) (12.0, 13.0) Anchor True (-5.0, -5.0)(6.0, 7.0) 0.2,0.1 2");
}

TEST_P(UiComponents, HotFixCodeMovesZoomsAndFreezesTheMap) {
  engine::GameObject* view = Element("Map");
  auto* map = view->AddComponent<MapScrollRect>();
  engine::GameObject* content = engine::GameObject::Create("Content", view->transform(), engine::TransformKind::Rect);
  map->SetContent(content->rectTransform());
  // The component was added before it had any content, so the anchor beneath that content is
  // assigned by hand.
  map->anchorsPoint = engine::GameObject::Create("anchorsPoint", content->transform(), engine::TransformKind::Rect)->rectTransform();
  map->times = {0.2f, 0.1f};
  engine::GameObject* near = Element("Near");
  // Near stays at the origin and Far sits 40 to its right, which gives one target already reached
  // and one that takes time.
  near->rectTransform()->SetSizeDelta({1, 1});
  engine::GameObject* far = Element("Far");
  far->rectTransform()->SetSizeDelta({1, 1});
  far->rectTransform()->SetAnchoredPosition({40, 0});

  struct Case {
    std::function<void()> step;
    int frames;
    const char* heard;  // the end callbacks called by then
    bool scrolling;
    float scale;  // the content's
    bool lookAt;
  };
  // Each row starts from the state the last one left. Moving to Near ends at once, while Far is
  // reported only after 15 frames of 0.05 s, 0.75 s in all. MoveTo switches scrolling off, Freeze
  // with true and LookAt have it on, and LookAt doubles the scale until UnLookAt brings it back to
  // 1.
  const Case cases[] = {
      {[&] { Call(kCases, "MoveTo", {ClrValue("Map"), ClrValue("Near")}); }, 0, "moved to Near", false, 1, false},
      {[&] { Call(kCases, "Freeze", {ClrValue("Map"), ClrValue(true)}); }, 0, "", true, 1, false},
      {[&] { Call(kCases, "MoveTo", {ClrValue("Map"), ClrValue("Far")}); }, 0, "", false, 1, false},
      {[] {}, 15, "moved to Far", false, 1, false},
      {[&] { Call(kCases, "LookAt", {ClrValue("Map"), ClrValue("Near")}); }, 10, "", true, 2, true},
      {[&] { Call(kCases, "UnLookAt", {ClrValue("Map")}); }, 10, "", true, 1, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Case& c = cases[i];
    c.step();
    for (int f = 0; f < c.frames; ++f) Frame(0.05f);
    EXPECT_EQ(Text(kCases, "Heard"), c.heard);
    EXPECT_EQ(map->horizontal, c.scrolling);
    EXPECT_EQ(map->vertical, c.scrolling);
    EXPECT_NEAR(content->transform()->localScale().x, c.scale, 1e-4f);
    EXPECT_EQ(map->IsLookAt, c.lookAt);
  }
  EXPECT_EQ(Text(kCases, "TwoFingers", {ClrValue("Map")}), "50 True");

  EXPECT_PRED1(IsDestroyedError, ErrorAfterDestroy("KeepMap", "UseKeptMap", view));
}

TEST_P(UiComponents, HotFixCodeDrivesTheSmallerWidgetsAndPointerTriggers) {
  engine::GameObject* view = Element("Scroll");
  auto* scroll = view->AddComponent<CustomScroll>();
  // This frame runs before the callbacks are set, so it is not part of what is heard below.
  Frame();
  Call(kCases, "ListenScroll", {ClrValue("Scroll")});
  struct ScrollCase {
    bool isLock, drag, zoom;
    const char* heard;  // one frame's actions
  };
  // The lock outranks the other switches: in the last row drag and zoom still read back as true,
  // yet only "bg" is heard.
  const ScrollCase scrolls[] = {
      {false, true, true, "drag;zoom;update;bg"},
      {false, false, true, "zoom;update;bg"},
      {false, true, false, "drag;update;bg"},
      {true, true, true, "bg"},
  };
  for (const ScrollCase& c : scrolls) {
    SCOPED_TRACE(c.heard);
    EXPECT_EQ(Text(kCases, "SwitchScroll", {ClrValue("Scroll"), ClrValue(c.isLock), ClrValue(c.drag), ClrValue(c.zoom)}),
              std::string(c.isLock ? "True " : "False ") + (c.drag ? "True " : "False ") + (c.zoom ? "True" : "False") +
                  " True");
    EXPECT_EQ(scroll->IsLock, c.isLock);
    EXPECT_EQ(scroll->EnableZoom(), c.zoom);
    EXPECT_EQ(scroll->horizontal, c.drag) << "EnableDrag switches the view's scrolling";
    EXPECT_EQ(scroll->vertical, c.drag);
    // Exactly one frame per row; a second would repeat the actions in the text.
    Frame();
    EXPECT_EQ(Text(kCases, "Heard"), c.heard);
  }

  engine::GameObject* canvas = Element("EffectCanvas");
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(5);
  engine::GameObject* panel = engine::GameObject::Create("Effects", canvas->transform(), engine::TransformKind::Rect);
  auto* spark = engine::GameObject::Create("spark", panel->transform())->AddComponent<engine::SpriteRenderer>();
  panel->AddComponent<UIEffectSort>();
  Frame();
  // The part before the bar is the state before the new order is set: 6, one above the canvas's 5.
  // After the bar stands the order hot-fix code chose, which the sprite renderer below the panel
  // takes over too.
  EXPECT_EQ(Text(kCases, "Sort", {ClrValue("Effects"), ClrValue(20)}), "6 True|20 False");
  EXPECT_EQ(spark->sortingOrder, 20);
  Call(kCases, "SetSortFields", {ClrValue("Effects"), ClrValue(3), ClrValue(true)});
  EXPECT_EQ(Text(kCases, "Sort", {ClrValue("Effects"), ClrValue(8)}), "3 True|8 False");

  auto sprites = [](const char* prefix, int n) {
    std::vector<std::shared_ptr<engine::Sprite>> v;
    for (int i = 0; i < n; ++i)
      v.push_back(std::make_shared<engine::Sprite>(std::string(prefix).append(std::to_string(i))));
    return v;
  };
  auto* a = Element("a")->AddComponent<engine::Image>();
  auto* b = Element("b")->AddComponent<engine::Image>();
  auto* index = Element("Sprites")->AddComponent<ImageSpriteIndex>();
  // The lists differ in length, so index 2 exists for a but not for b: a moves on to a2 while b
  // remains at b1.
  index->ImageList = {{a, sprites("a", 3)}, {b, sprites("b", 2)}};
  EXPECT_EQ(Call(kCases, "PickSprites", {ClrValue("Sprites"), ClrValue(1)}).AsInt32(), 1);
  EXPECT_EQ(Call(kCases, "PickSprites", {ClrValue("Sprites"), ClrValue(2)}).AsInt32(), 2);
  EXPECT_EQ(a->sprite()->name(), "a2");
  EXPECT_EQ(b->sprite()->name(), "b1") << "an image without a sprite at the index keeps its own";
  // Adds an empty slot to b's list to see a null sprite cross the boundary in both directions.
  index->ImageList[1].Sprites.push_back(nullptr);
  EXPECT_EQ(Text(kCases, "SwapSpriteSets", {ClrValue("Sprites"), ClrValue(0)}), "a:a0,a1,a2,;b:b0,b1,null,;");
  EXPECT_EQ(index->Index, 0);
  EXPECT_EQ(a->sprite()->name(), "a2") << "writing Index alone shows nothing";
  ASSERT_EQ(index->ImageList.size(), 2u);
  // After the swap a holds b's three slots, the null last, and b holds two sprites. The images
  // themselves stay in their places; only the sprite lists were exchanged.
  EXPECT_EQ(index->ImageList[0].Sprites.size(), 3u);
  EXPECT_EQ(index->ImageList[0].Sprites[2], nullptr);
  EXPECT_EQ(index->ImageList[1].Sprites.size(), 2u);
  EXPECT_EQ(index->ImageList[1].Image.Get(), b);
  // Picking, unlike writing Index, applies the sprites: index 1 now gives a the sprite b1 and b
  // the sprite a1.
  Call(kCases, "PickSprites", {ClrValue("Sprites"), ClrValue(1)});
  EXPECT_EQ(a->sprite()->name(), "b1");
  EXPECT_EQ(b->sprite()->name(), "a1");

  auto* trigger = Element("Grid")->AddComponent<DragDirEventTrigger>();
  Call(kCases, "ListenDragDir", {ClrValue("Grid")});
  struct DragCase {
    engine::Vector2 to;  // from (100, 100); none: a tap
    const char* heard;
  };
  // The vertical direction is reversed in the reported step: 30 up gives (0, -1), whereas 30 to
  // the left gives (-1, 0). The third row does not move and so counts as a tap.
  const DragCase drags[] = {{{100, 130}, "step (0, -1)"}, {{70, 100}, "step (-1, 0)"}, {{100, 100}, "tap"}};
  // Read ahead of the loop, or this leftover would be mixed into the first drag's text.
  EXPECT_EQ(Text(kCases, "Heard"), "bg") << "the locked scroll view's late move of the frame since";
  for (const DragCase& c : drags) {
    // The handlers are called directly with made-up pointer data, so neither the event system nor
    // a frame takes part. The click comes before the release.
    engine::PointerEventData press;
    press.position = {100, 100};
    trigger->OnPointerDown(press);
    engine::PointerEventData move = press;
    move.position = c.to;
    trigger->OnDrag(move);
    trigger->OnPointerClick(move);
    trigger->OnPointerUp(move);
    EXPECT_EQ(Text(kCases, "Heard"), c.heard);
  }

  engine::GameObject* label = Labelled("Label", "hi")->gameObject();
  EXPECT_EQ(Text(kCases, "ListenerOf", {ClrValue("Label")}), "True True");
  // The label was created without a listener. Finding exactly one afterwards shows that it was
  // added on request and that no second one was stacked on it.
  int listeners = 0;
  for (const auto& component : label->components()) listeners += dynamic_cast<EventListener*>(component.get()) != nullptr;
  EXPECT_EQ(listeners, 1);

  EXPECT_PRED1(IsDestroyedError, ErrorAfterDestroy("KeepScroll", "UseKeptScroll", view));
}

TEST_P(UiComponents, HotFixCodeRelabelsLanguageTextsAndWalksAPathFigure) {
  engine::Text* label = Labelled("Label", "placeholder");
  auto* lang = label->gameObject()->AddComponent<UILangText>();
  lang->key = "title";
  Frame();
  struct LangCase {
    const char* key;
    const char* value;
    const char* expected;  // after the key | after the value | after the refresh
  };
  // The key part shows the key, then the text it produces. A typed value replaces that text until
  // the refresh restores the one belonging to the key, and an empty key behaves the same way.
  const LangCase langs[] = {
      {"ok", "typed", "ok=ok@-1|typed|ok@-1"},
      {"ok", "again", "ok=ok@-1|again|ok@-1"},  // the same key shows nothing new
      {"", "", "=@-1||@-1"},
  };
  for (const LangCase& c : langs) {
    EXPECT_EQ(Text(kCases, "Relabel", {ClrValue("Label"), ClrValue(c.key), ClrValue(c.value)}), c.expected);
    EXPECT_EQ(lang->key, c.key);
    // After the refresh the label shows the component's own text for the key, no longer the typed
    // value.
    EXPECT_EQ(label->text(), lang->Value());
  }

  auto* gim = Element("Route")->AddComponent<PathGim>();
  engine::GameObject* figure = Element("Soldier");
  Call(kCases, "Patrol", {ClrValue("Route"), ClrValue("Soldier")});
  EXPECT_FALSE(gim->reverse);
  EXPECT_EQ(gim->WayPoint, (std::vector<engine::Vector3>{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}}));
  EXPECT_FLOAT_EQ(gim->MoveTime, 6);
  EXPECT_EQ(gim->moveType, MoveType::Wait);
  EXPECT_EQ(gim->aniTypeArry, (std::vector<AniType>{AniType::RightDown, AniType::RightUp, AniType::LeftUp}));
  EXPECT_EQ(gim->soldier.Get(), figure);
  struct WalkCase {
    std::function<void()> step;
    bool moves;  // over the next second
  };
  // A pause of 0 holds the figure until ResumePatrol, while one of 0.5 s runs out halfway through
  // the observed second, so the figure has moved by its end.
  const WalkCase walks[] = {
      {[] {}, true},
      {[&] { Call(kCases, "PausePatrol", {ClrValue("Route"), ClrValue(0.0f)}); }, false},
      {[&] { Call(kCases, "ResumePatrol", {ClrValue("Route")}); }, true},
      {[&] { Call(kCases, "PausePatrol", {ClrValue("Route"), ClrValue(0.5f)}); }, true},  // walks on by itself
  };
  for (std::size_t i = 0; i < std::size(walks); ++i) {
    SCOPED_TRACE("walk " + std::to_string(i));
    walks[i].step();
    // Taken after the step, so only movement during the ten frames of 0.1 s counts.
    const engine::Vector3 before = figure->transform()->localPosition();
    for (int f = 0; f < 10; ++f) Frame(0.1f);
    EXPECT_EQ(figure->transform()->localPosition() != before, walks[i].moves);
  }

  // Only the route's object is destroyed; the soldier it moved is a separate object.
  EXPECT_PRED1(IsDestroyedError, ErrorAfterDestroy("KeepGim", "UseKeptGim", gim->gameObject()));
}

// Runs every test above once per value of BothEngines(), with EngineName supplying the suffix of
// the test names.
INSTANTIATE_TEST_SUITE_P(Engines, UiComponents, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
