// The UI manager's canvas, cutout adaptation and camera, its node padding, and the UIAdaptive
// and LayerManager components, called from hot-fix code in both execution engines: each call
// leaves the same native state as the C++ call on a twin object.

#include <functional>
#include <string>
#include <vector>

#include "assets/layer_manager.h"
#include "assets/ui_adaptive.h"
#include "assets/ui_mgr.h"
#include "engine/clr/clr_error.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "shell/mgr.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "ui/canvas_adaptive.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::GameObject;
using engine::Vector2;

// Runs a table of steps in order against one UI root, in which each step names a C# method, its
// arguments, the text it must return and the native state it must leave. The fixture builds the
// root, a canvas with cutout heights and a camera, and two elements of each kind, one driven from
// C# and one from C++. Steps share this state, so a later one sees what earlier ones wrote unless
// their check puts it back. Exceptions are turned into text, which lets a step expect a failure in
// the same way as a value.
const char* kCases = "HotFix_Quarle.UiRootCases";

class HotFixUiRoot : public HotFixEngineTest {
 protected:
  void SetUp() override {
    HotFixEngineTest::SetUp();
    // A skip or fatal failure in the base set-up only returns from that function, so it has to be
    // tested here before the scene is built on top of it.
    if (IsSkipped() || HasFatalFailure()) return;
    CreateUIRoot();
    GameObject* holder = GameObject::Find("UICanvas");
    adaptive = holder->AddComponent<CanvasAdaptive>();
    // The two heights differ so that mixing up top and bottom shows: the padding step expects -40
    // from the first and 20 from the second.
    adaptive->CutoutsHeight = 40;
    adaptive->CutoutsBottonHeight = 20;
    Mgr::UI->canvasAdaptive = adaptive;
    camera = GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    Mgr::UI->canvas->SetWorldCamera(camera);
    // The camera is held in two places, by the canvas and by the manager. The rebinding step
    // clears the manager's reference alone and expects it to be filled again.
    Mgr::UI->UICamera = camera;
    // Twins start from equal values, so whatever differs after a step comes from the way the call
    // was made. The names end in Native or HotFix, and the steps look them up by these names.
    for (const char* name : {"Native", "HotFix"}) {
      GameObject* element = GameObject::Create(std::string("Top") + name, nullptr, engine::TransformKind::Rect);
      element->rectTransform()->SetAnchoredPosition({5, 6});
      element->AddComponent<UIAdaptive>()->AdaptiveType = EAdaptiveType::Top;
      GameObject* screen = GameObject::Create(std::string("Layer") + name, nullptr, engine::TransformKind::Rect);
      screen->AddComponent<engine::Canvas>();
      screen->AddComponent<LayerManager>()->layer = 3;
    }
  }

  // Gives the method's text or, when it throws, "type: message". The destroyed-element step relies
  // on this form for its expected string.
  std::string Outcome(const std::string& method, std::vector<ClrValue> args) {
    try {
      return Text(kCases, method, std::move(args));
    } catch (const engine::ClrException& e) {
      return e.TypeName() + ": " + e.Message();
    }
  }

  // The object must exist, because the result of the lookup is dereferenced at once.
  template <typename T>
  static T* On(const std::string& path) {
    return GameObject::Find(path)->GetComponent<T>();
  }

  CanvasAdaptive* adaptive = nullptr;
  engine::Camera* camera = nullptr;
};

// One call and what surrounds it. The loop runs before, then result, then the C# method, then
// check.
struct Step {
  const char* what;
  std::function<void()> before;
  std::string method;
  std::vector<ClrValue> args;
  std::function<std::string()> result;
  std::function<void()> check;  // the native state afterwards
};

// The order of the table matters: the last two steps destroy components that earlier steps use.
TEST_P(HotFixUiRoot, HotFixCallsLeaveTheNativeCallsState) {
  auto part = [](const engine::Component* c, const char* type, const char* on) {
    return std::to_string(c->GetInstanceID()) + " " + type + " on " + on;
  };
  // Fetched once from native code; the padding step reads its offsets after C# has changed them.
  engine::RectTransform* node = Mgr::UI->GetUINode("UIMain");
  const std::vector<Step> steps = {
      {"the canvas, its adaptation and its camera", [] {}, "Parts", {},
       [&] { return part(Mgr::UI->canvas.Get(), "Canvas", "UICanvas") + "|" +
                    part(adaptive, "CanvasAdaptive", "UICanvas") + "|" + part(camera, "Camera", "UICamera"); },
       [] {}},
      {"the parts through their own types", [&] { camera->mainCamera = true; }, "Typed", {},
       [] { return "40 20 True True True True"; }, [] {}},
      {"the canvas bound again", [] { Mgr::UI->UICamera = nullptr; }, "Rebind", {},
       [&] { return part(camera, "Camera", "UICamera"); }, [&] { EXPECT_EQ(Mgr::UI->UICamera.Get(), camera); }},
      {"the canvas and its camera set", [] {}, "Arrange", {},
       [] { return "ScreenSpaceCamera 7 (1.0, 2.0, 10.0)"; },
       [&] {
         // The returned text covers the mode, a 7 and a vector; these checks add values it does
         // not show, such as the plane distance and the camera's size and depth.
         EXPECT_EQ(Mgr::UI->canvas->renderMode(), engine::RenderMode::ScreenSpaceCamera);
         EXPECT_EQ(Mgr::UI->canvas->sortingOrder(), 7);
         EXPECT_EQ(Mgr::UI->canvas->planeDistance(), 50);
         EXPECT_TRUE(camera->orthographic);
         EXPECT_EQ(camera->orthographicSize, 3);
         EXPECT_EQ(camera->depth, 2);
       }},
      {"node padding", [] {}, "PadNodes", {}, [] { return "padded"; },
       [&] {
         // Offsets count upwards from the anchors, so the top edge moves down by 40 as a negative
         // value and the bottom edge moves up by 20.
         EXPECT_EQ(node->offsetMax(), (Vector2{0, -40}));
         EXPECT_EQ(node->offsetMin(), (Vector2{0, 20}));
       }},
      {"an adaptive element", [] {}, "ResetAdaptive", {"TopHotFix"}, [] { return "reset"; },
       [&] {
         On<UIAdaptive>("TopNative")->Reset();
         // The element started at (5, 6), and the top cutout of 40 is added to y: 6 + 40 = 46.
         EXPECT_EQ(On<UIAdaptive>("TopHotFix")->rectTransform->anchoredPosition(), (Vector2{5, 46}));
         EXPECT_EQ(On<UIAdaptive>("TopHotFix")->lastCutoutsHeight, 40);
       }},
      {"the components' fields", [] {}, "Fields", {"TopHotFix", "LayerHotFix"},
       [] { return "Top 3 True False [] True"; },
       [&] {
         // The text returned by the call holds the values from before its writes (Top, 3), while
         // these lines check the values written.
         EXPECT_EQ(On<UIAdaptive>("TopHotFix")->AdaptiveType, EAdaptiveType::Center);
         EXPECT_EQ(On<LayerManager>("LayerHotFix")->layer, 9);
         EXPECT_TRUE(On<LayerManager>("LayerHotFix")->customLayer);
         EXPECT_EQ(On<LayerManager>("LayerHotFix")->sortingLayer, "Top");
         // Without this the next step would start from layer 9 and its order would no longer be
         // 103 or match the twin, which still has layer 3.
         On<LayerManager>("LayerHotFix")->layer = 3;  // as the steps below expect
         On<LayerManager>("LayerHotFix")->customLayer = false;
         On<UIAdaptive>("TopHotFix")->AdaptiveType = EAdaptiveType::Top;
       }},
      {"a screen's sorting layer", [] {}, "SetLayer", {"LayerHotFix", "UIMain", 100}, [] { return "layered"; },
       [&] {
         On<LayerManager>("LayerNative")->SetLayer("UIMain", 100);
         const engine::Canvas* native = On<engine::Canvas>("LayerNative");
         const engine::Canvas* hotFix = On<engine::Canvas>("LayerHotFix");
         EXPECT_TRUE(hotFix->overrideSorting());
         // The base order passed in plus the component's own layer: 100 + 3.
         EXPECT_EQ(hotFix->sortingOrder(), 103);
         EXPECT_EQ(hotFix->sortingOrder(), native->sortingOrder());
         EXPECT_EQ(hotFix->sortingLayerID(), native->sortingLayerID());
       }},
      {"a destroyed adaptive element", [] { engine::Object::DestroyImmediate(On<UIAdaptive>("TopHotFix")); },
       "ResetKept", {},
       [] { return "System.ArgumentException: UIAdaptive.Reset: the object is null or destroyed"; },
       [] {}},
      {"no adaptation", [&] { engine::Object::DestroyImmediate(adaptive); }, "Parts", {},
       [&] { return part(Mgr::UI->canvas.Get(), "Canvas", "UICanvas") + "|null|" + part(camera, "Camera", "UICamera"); },
       [] {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.before();
    // Taken after the preparation but ahead of the call, so it describes the objects as the C#
    // method finds them. In the last step the adaptation is already destroyed, which is why its
    // text has a plain null and does not read the pointer.
    const std::string expected = step.result();
    // A mismatch does not stop the loop, so the check and the later steps still run.
    EXPECT_EQ(Outcome(step.method, step.args), expected);
    step.check();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, HotFixUiRoot, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
