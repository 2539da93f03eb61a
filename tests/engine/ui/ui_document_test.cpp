/*
 * Builds UI hierarchies from JSON templates and checks that the fields reach the components, that
 * copies are independent of their source, and that sprites named by atlas are bound once the atlas
 * arrives. The first two tests share one template; the fixture registers the component types
 * before a build looks them up by name. Atlas requests go through SpriteAtlasManager, whose state
 * is shared by the whole process, so the base fixture resets it after each test.
 */
#include <nlohmann/json.hpp>

#include "engine/core/document.h"
#include "engine/log/engine_log.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/ui/ui_test_support.h"

namespace quarle::engine::testing {
namespace {

class UiDocumentTest : public UiTest {
 protected:
  UiDocumentTest() {
    RegisterUiComponents();
    SetScreen(1080, 2400);
  }
};

// Holds two kinds of reference: "find" names an object outside the template, while "ref" is a path
// from the template's root, which is why the slider on Bar still writes Bar/Fill. Colours come as
// an array of numbers or as hex text with alpha last.
const char* kRoot = R"({
  "name": "UICanvas", "rect": {},
  "components": [
    {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": {"find": "UICamera"},
                                  "planeDistance": 50, "sortingOrder": 3}},
    {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                                        "matchWidthOrHeight": 1}},
    {"type": "GraphicRaycaster"},
    {"type": "AspectRatioFitter", "fields": {"aspectMode": "HeightControlsWidth", "aspectRatio": 0.45}}
  ],
  "children": [
    {"name": "Bar", "rect": {"sizeDelta": [400, 40]},
     "components": [
       {"type": "Image", "fields": {"color": [1, 0.5, 0, 0.25], "type": "Filled", "fillMethod": "Horizontal",
                                    "fillAmount": 0.75, "sprite": {"atlas": "Common", "sprite": "bar"}}},
       {"type": "Slider", "fields": {"fillRect": {"ref": "Bar/Fill"}, "maxValue": 10, "value": 4}}
     ],
     "children": [{"name": "Fill", "rect": {}}]},
    {"name": "Ok", "rect": {},
     "components": [{"type": "Image"}, {"type": "Button", "fields": {"interactable": false}},
                    {"type": "Text", "fields": {"text": "OK", "fontSize": 30, "alignment": "MiddleCenter",
                                                "color": "#FF000080"}}]}
  ]
})";

TEST_F(UiDocumentTest, TemplatesBuildUiComponentsWithTheirFields) {
  // The camera is no part of the template, so it needs its own object under the name the canvas
  // looks for.
  GameObject* camObject = GameObject::Create("UICamera");
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  GameObject* root = BuildFromDocument(nlohmann::json::parse(kRoot));

  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera(), cam) << "named camera found on first use";
  EXPECT_EQ(canvas->sortingOrder(), 3);
  // A match of 1 goes by height alone: 2400 / 1920 = 1.25. Going by width would give 1080 / 1080 =
  // 1.
  EXPECT_NEAR(canvas->scaleFactor(), 1.25f, 1e-5f);
  EXPECT_EQ(root->GetComponent<AspectRatioFitter>()->aspectMode(), AspectMode::HeightControlsWidth);

  GameObject* bar = root->transform()->Find("Bar")->gameObject();
  auto* image = bar->GetComponent<Image>();
  EXPECT_EQ(image->type(), ImageType::Filled);
  EXPECT_EQ(image->fillMethod(), FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
  EXPECT_EQ(image->color(), (Color{1, 0.5f, 0, 0.25f}));
  EXPECT_EQ(image->atlasTag(), "Common");
  auto* slider = bar->GetComponent<Slider>();
  // 4 on a range from 0 to 10 is 0.4; the same share must show up in the fill's right anchor
  // below.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
  EXPECT_EQ(slider->fillRect(), root->transform()->Find("Bar/Fill"));
  EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.4f) << "the fill shows the value once enabled";

  GameObject* ok = root->transform()->Find("Ok")->gameObject();
  EXPECT_FALSE(ok->GetComponent<Button>()->interactable());
  auto* text = ok->GetComponent<Text>();
  EXPECT_EQ(text->text(), "OK");
  EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
  // The last hex pair, 80, is 128 of 255, about 0.502.
  EXPECT_NEAR(text->color().a, 128.0f / 255, 1e-6f);
}

TEST_F(UiDocumentTest, InstantiatedCopiesKeepFieldsAndPointIntoTheCopy) {
  GameObject* root = BuildFromDocument(nlohmann::json::parse(kRoot));
  auto* button = root->transform()->Find("Ok")->gameObject()->GetComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  GameObject* copy = GameObject::Instantiate(root);
  auto* copiedSlider = copy->transform()->Find("Bar")->gameObject()->GetComponent<Slider>();
  EXPECT_EQ(copiedSlider->fillRect(), copy->transform()->Find("Bar/Fill")) << "references follow the copy";
  EXPECT_FLOAT_EQ(copiedSlider->value(), 4);
  auto* copiedButton = copy->transform()->Find("Ok")->gameObject()->GetComponent<Button>();
  EXPECT_EQ(copiedButton->onClick.listenerCount(), 0u) << "listeners added by code capture the original";
  EXPECT_EQ(copy->transform()->Find("Ok")->gameObject()->GetComponent<Text>()->text(), "OK");
  // The template switches the button off, so the copy is switched on first; otherwise zero clicks
  // could just mean a disabled button.
  copiedButton->SetInteractable(true);
  copiedButton->Press();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiDocumentTest, EveryRegisteredTypeCanBeCopiedForInstantiate) {
  for (const char* name : {"Camera", "Canvas", "CanvasScaler", "GraphicRaycaster", "AspectRatioFitter",
                           "Image", "RawImage", "Text", "Selectable", "Button", "Slider", "ScrollRect",
                           "EventSystem", "SpriteRenderer", "MeshRenderer", "AudioSource", "Animator"}) {
    // The registry makes the component without a game object, which is enough to test Clone; the
    // name in the message tells which type failed.
    std::unique_ptr<Component> c = ComponentRegistry::Create(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_NE(c->Clone(), nullptr) << name;
  }
}

TEST_F(UiDocumentTest, AnUnknownEnumerationValueNamesTheObject) {
  const auto doc = nlohmann::json::parse(
      R"({"name": "Bad", "rect": {}, "components": [{"type": "Image", "fields": {"type": "Round"}}]})");
  try {
    BuildFromDocument(doc);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    // The message has to name both the object and the refused value, so that a faulty template can
    // be traced.
    EXPECT_NE(std::string(e.what()).find("Bad"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Round"), std::string::npos);
  }
  // A failed build must leave no half-made object that a lookup by name could still find.
  EXPECT_EQ(GameObject::Find("Bad"), nullptr);
}

std::shared_ptr<SpriteAtlas> MakeAtlas(const char* name, std::initializer_list<const char*> sprites) {
  auto atlas = std::make_shared<SpriteAtlas>(name);
  for (const char* s : sprites) atlas->sprites.push_back(std::make_shared<Sprite>(s));
  return atlas;
}

TEST_F(UiDocumentTest, LateBoundSpritesAreRequestedOncePerAtlasAndBoundWhenAnswered) {
  std::vector<std::string> requested;
  std::vector<SpriteAtlasManager::AtlasCallback> answers;
  // The listener answers nothing by itself: it stores the callbacks, so the test decides when the
  // atlas arrives and can destroy a waiting image before that.
  const int listener = SpriteAtlasManager::atlasRequested().AddListener(
      [&](const std::string& tag, SpriteAtlasManager::AtlasCallback cb) {
        requested.push_back(tag);
        answers.push_back(std::move(cb));
      });
  GameObject* root = MakeCanvas();
  auto* a = MakeRect("a", root, {10, 10})->AddComponent<Image>();
  auto* b = MakeRect("b", root, {10, 10})->AddComponent<Image>();
  auto* gone = MakeRect("gone", root, {10, 10})->AddComponent<Image>();
  auto* figure = GameObject::Create("figure")->AddComponent<SpriteRenderer>();
  a->SetSpriteFromAtlas("Common", "ok");
  b->SetSpriteFromAtlas("Common", "cancel");
  gone->SetSpriteFromAtlas("Common", "ok");
  figure->SetSpriteFromAtlas("Common", "walk");
  // Destroyed while its request is open, so the answer below must pass over it instead of writing
  // to a dead image.
  Object::DestroyImmediate(gone->gameObject());
  // Four components asked for the same tag, yet one request went out.
  EXPECT_EQ(requested, (std::vector<std::string>{"Common"}));

  // The loader owns the atlas; the manager only knows of it while it is loaded.
  auto atlas = MakeAtlas("Common", {"ok", "cancel", "walk"});
  answers.front()(atlas);
  ASSERT_NE(a->sprite(), nullptr);
  EXPECT_EQ(a->sprite()->name(), "ok");
  EXPECT_EQ(b->sprite()->name(), "cancel");
  EXPECT_EQ(figure->sprite()->name(), "walk");
  EXPECT_EQ(SpriteAtlasManager::pendingCount(), 0u);

  // A known atlas binds at once, without a request.
  auto* c = MakeRect("c", root, {10, 10})->AddComponent<Image>();
  c->SetSpriteFromAtlas("Common", "cancel");
  EXPECT_EQ(c->sprite()->name(), "cancel");
  EXPECT_EQ(requested.size(), 1u);
  // This drops the test's own reference; the second request shows that neither the manager nor the
  // bound images keep the atlas alive.
  atlas.reset();
  MakeRect("d", root, {10, 10})->AddComponent<Image>()->SetSpriteFromAtlas("Common", "ok");
  EXPECT_EQ(requested.size(), 2u) << "an atlas that was released is asked for again";
  // The listener captures this test's local vectors by reference, so it must not outlast them.
  SpriteAtlasManager::atlasRequested().RemoveListener(listener);
}

TEST_F(UiDocumentTest, AnUnansweredAtlasRequestWaitsAndWarns) {
  LogCapture log;
  auto* a = MakeRect("a", MakeCanvas(), {10, 10})->AddComponent<Image>();
  // No listener is attached here, so nobody can answer the request.
  a->SetSpriteFromAtlas("Far", "x");
  EXPECT_TRUE(log.Contains("Far"));
  EXPECT_EQ(a->sprite(), nullptr);
  // The atlas is a temporary that the test does not keep, and registering it binds the waiting
  // image within the call.
  SpriteAtlasManager::Register(MakeAtlas("Far", {"x"}));
  ASSERT_NE(a->sprite(), nullptr);
  EXPECT_EQ(a->sprite()->name(), "x");
}

}  // namespace
}  // namespace quarle::engine::testing
