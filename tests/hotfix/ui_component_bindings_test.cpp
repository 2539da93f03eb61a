// The framework's UI components as hot-fix code reaches them, in both execution engines:
// what it writes is what the component holds, what the component measures is what it reads,
// and a component destroyed under a kept wrapper is an ArgumentException.

#include <functional>
#include <string>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/core/game_object.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "ui/canvas_adaptive.h"
#include "ui/ui_natives.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::Rect;

const char* kCases = "HotFix_Quarle.UiComponentCases";

class UiComponents : public HotFixEngineTest {
 protected:
  void SetUp() override {
    RegisterUiNatives();
    HotFixEngineTest::SetUp();
  }

  engine::GameObject* Element(const std::string& name) {
    return engine::GameObject::Create(name, nullptr, engine::TransformKind::Rect);
  }

  // Keeps a wrapper with `keep`, destroys `object`, then uses the wrapper with `use`: the error.
  std::string ErrorAfterDestroy(const std::string& keep, const std::string& use, engine::GameObject* object) {
    Call(kCases, keep, {ClrValue(object->name())});
    engine::Object::DestroyImmediate(object);
    try {
      Call(kCases, use);
      return "no error";
    } catch (const engine::ClrException& e) {
      return e.TypeName() + ": " + e.Message();
    }
  }
};

bool IsDestroyedError(const std::string& error) {
  return error.find("System.ArgumentException: ") == 0 && error.find("has been destroyed") != std::string::npos;
}

TEST_P(UiComponents, HotFixCodeReadsTheMeasuredCutoutsAndOverwritesTheHeightsAndScale) {
  engine::GameObject* canvas = Element("Canvas");
  auto* adaptive = canvas->AddComponent<CanvasAdaptive>();
  struct Case {
    int width, height;
    std::vector<Rect> cutouts;
    std::string expected;  // heights, scale | the cutouts SDKManager.GetCutouts returns
  };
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

  Call(kCases, "Overwrite", {ClrValue("Canvas"), ClrValue(40), ClrValue(12), ClrValue(1.5f)});
  EXPECT_EQ(adaptive->CutoutsHeight, 40);
  EXPECT_EQ(adaptive->CutoutsBottonHeight, 12);
  EXPECT_FLOAT_EQ(adaptive->HightScale, 1.5f);

  EXPECT_PRED1(IsDestroyedError, ErrorAfterDestroy("KeepAdaptive", "UseKeptAdaptive", canvas));
}

INSTANTIATE_TEST_SUITE_P(Engines, UiComponents, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
