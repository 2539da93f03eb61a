// UIAdaptive by type, cutout profile and screen aspect; LayerManager's sorting.

#include "assets/ui_adaptive.h"

#include <gtest/gtest.h>

#include "assets/layer_manager.h"
#include "engine/core/document.h"
#include "engine/ui/sorting_layer.h"
#include "tests/ui/ui_root_fixture.h"

namespace quarle::testing {
namespace {

using engine::GameObject;
using engine::Vector2;

struct Placement {
  Vector2 anchoredPosition;
  Vector2 offsetMin;
  Vector2 offsetMax;
  // The comparison is exact, which works because the expected values are whole numbers or halves
  // that a float holds without rounding.
  bool operator==(const Placement&) const = default;
};

// The test framework uses this operator to print both placements when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Placement& p) {
  return os << "pos (" << p.anchoredPosition.x << ", " << p.anchoredPosition.y << ") min (" << p.offsetMin.x
            << ", " << p.offsetMin.y << ") max (" << p.offsetMax.x << ", " << p.offsetMax.y << ")";
}

Placement PlacementOf(const engine::RectTransform& r) {
  return {r.anchoredPosition(), r.offsetMin(), r.offsetMax()};
}

// An element of 200 x 100 at (10, 20), centred: offsets (-90, -30) and (110, 70).
GameObject* MakeElement(const char* type, engine::Transform* parent) {
  // The offsets follow from the centre and half the size: 10 - 100 = -90 and 20 - 50 = -30, then
  // 10 + 100 = 110 and 20 + 50 = 70. The components entry has an extra pair of braces because it
  // is an array of objects.
  nlohmann::json doc = {{"name", std::string("Adaptive") + type},
                        {"rect", {{"sizeDelta", {200, 100}}, {"anchoredPosition", {10, 20}}}},
                        {"components", {{{"type", "UIAdaptive"}, {"fields", {{"AdaptiveType", type}}}}}}};
  return engine::BuildFromDocument(doc, parent);
}

// A device with the insets expected from it: top is the shift for the cutout, and bottom is half
// of that in each row below.
struct Profile {
  const char* name;
  DeviceSetup device;
  float top, bottom;
  bool wide;  // at least as wide as 9:16
};

TEST_F(UiRootTest, UIAdaptiveMovesOrStretchesItsElementByTypeFromItsRecordedPlacement) {
  // A cutout is given as x, y, width and height with y counted from the bottom: 2320 + 80 = 2400
  // reaches the upper edge. The tablet is wide, as 1600 / 2560 = 0.625 exceeds 9 / 16 = 0.5625;
  // the narrow phone has 0.45.
  const Profile profiles[] = {
      {"9:16 exactly, no cutout", Device(1080, 1920, 30, {}), 0, 0, true},
      {"narrow with a notch of 80", Device(1080, 2400, 30, {{440, 2320, 200, 80}}), 80, 40, false},
      {"tablet with a hole of 120", Device(1600, 2560, 30, {{760, 2440, 80, 120}}), 100, 50, true},
      {"9:16 exactly with a notch of 60", Device(1080, 1920, 30, {{440, 1860, 200, 60}}), 60, 30, true},
  };
  for (const Profile& p : profiles) {
    SCOPED_TRACE(p.name);
    // Each profile starts from a fresh fixture, and the device must be set before the UI manager
    // is made.
    TearDown();
    SetUp();
    SetDevice(p.device);
    MakeUIMgr();
    const Placement initial{{10, 20}, {-90, -30}, {110, 70}};
    const float t = p.top, b = p.bottom;
    // With t = 80 and b = 40, FullBackground spans from -40 to 80, so its centre lies at 20.
    // "Botton" lowers only the bottom edge, from -30 to -70, which moves the centre from 20 to 0.
    // "Center" shifts everything by 20. "Top100" adds 100 on wide screens: on the tablet, y
    // becomes 20 + 100 + 100 = 220.
    const std::pair<const char*, Placement> cases[] = {
        {"None", initial},
        {"FullBackground", {{0, (t - b) / 2}, {0, -b}, {0, t}}},
        {"Top", {{10, 20 + t}, {-90, -30 + t}, {110, 70 + t}}},
        {"Botton", {{10, 20 - b / 2}, {-90, -30 - b}, {110, 70}}},
        {"Center", {{10, 20 + (t - b) / 2}, {-90, -30 + (t - b) / 2}, {110, 70 + (t - b) / 2}}},
        {"Top100",
         {{10, 20 + t + (p.wide ? 100 : 0)},
          {-90, -30 + t + (p.wide ? 100 : 0)},
          {110, 70 + t + (p.wide ? 100 : 0)}}},
    };
    for (const auto& [type, expected] : cases) {
      GameObject* element = MakeElement(type, ui->canvas->transform());
      UIAdaptive* adaptive = element->GetComponent<UIAdaptive>();
      // The component keeps the placement from before it moved the element, so these fields hold
      // the original numbers for each type.
      EXPECT_EQ(adaptive->anchoredPosition, Vector2(10, 20)) << type;
      EXPECT_EQ(adaptive->offsetMin, Vector2(-90, -30)) << type;
      EXPECT_EQ(adaptive->offsetMax, Vector2(110, 70)) << type;
      adaptive->Reset();  // again: works from the record, nothing adds up
      EXPECT_EQ(PlacementOf(*element->rectTransform()), expected) << type;
      // The cutout height is recorded even for "None", which moves nothing.
      EXPECT_EQ(adaptive->lastCutoutsHeight, static_cast<int>(t)) << type;
    }
  }
}

TEST_F(UiRootTest, UIAdaptiveDoesNothingWithoutARectangleOrWithoutTheUIManager) {
  SetDevice(Device(1080, 2340, 30, {{440, 2260, 200, 80}}));
  MakeUIMgr();
  // The type is given as the number 2 here, where MakeElement passes a name; both forms must be
  // read.
  GameObject* plain = engine::BuildFromDocument(nlohmann::json::parse(
      R"({"name": "Plain", "components": [{"type": "UIAdaptive", "fields": {"AdaptiveType": 2}}]})"));
  UIAdaptive* onPlain = plain->GetComponent<UIAdaptive>();
  EXPECT_EQ(onPlain->AdaptiveType, EAdaptiveType::Top);
  EXPECT_EQ(onPlain->rectTransform.Get(), nullptr);
  onPlain->Reset();
  // Still 0 although this device has a notch: without a rectangle, Reset stops before it records
  // anything.
  EXPECT_EQ(onPlain->lastCutoutsHeight, 0);

  Mgr::UI = nullptr;
  // Built while Mgr::UI is null, so the element keeps its placement and records no cutout.
  GameObject* element = MakeElement("Top", nullptr);
  EXPECT_EQ(element->rectTransform()->anchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(element->GetComponent<UIAdaptive>()->lastCutoutsHeight, 0);
  // The pointer is set again before the fixture's teardown runs.
  Mgr::UI = ui;
}

TEST_F(UiRootTest, LayerManagerSortsItsCanvasInTheNodesLayerOrInItsOwn) {
  engine::SortingLayer::SetLayers({"Default", "UIMain", "UITop", "Effects"});
  GameObject* screen = GameObject::Create("Screen", nullptr, engine::TransformKind::Rect);
  // Added before the canvas on purpose: the component finds none yet and has to cope with that.
  LayerManager* layers = screen->AddComponent<LayerManager>();
  EXPECT_EQ(layers->canvas.Get(), nullptr);
  layers->SetLayer("UIMain", 100);  // no canvas yet: nothing to sort
  engine::Canvas* canvas = screen->AddComponent<engine::Canvas>();
  // Adding a canvas later does not update the reference by itself; switching the component off and
  // on looks it up again.
  layers->SetEnabled(false);
  layers->SetEnabled(true);  // takes the canvas again
  EXPECT_EQ(layers->canvas.Get(), canvas);
  EXPECT_TRUE(layers->rayCaster);

  layers->layer = 5;
  // The order is the node's base plus the component's own layer: 100 + 5 = 105.
  layers->SetLayer("UITop", 100);
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingLayerName(), "UITop");
  EXPECT_EQ(canvas->sortingOrder(), 105);

  layers->customLayer = true;
  layers->sortingLayer = "Effects";
  // With customLayer set, both arguments are ignored: the layer name is the component's own and
  // the order is its plain 5.
  layers->SetLayer("UITop", 100);
  EXPECT_EQ(canvas->sortingLayerName(), "Effects");
  EXPECT_EQ(canvas->sortingOrder(), 5);
  // The list of sorting layers is static, so it is cut back to the default one for the tests that
  // follow.
  engine::SortingLayer::SetLayers({"Default"});
}

}  // namespace
}  // namespace quarle::testing
