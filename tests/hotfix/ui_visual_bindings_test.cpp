// The framework's visual components as hot-fix code reaches them, in both execution engines:
// colours and text effects set from C# change the vertices the UI draws, a figure set walking
// from C# shows each waypoint's direction as frames step, and the lightmap, visibility and
// audio helpers act on the scene's objects.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/dotween.h"
#include "engine/ui/animator.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/lightmap_settings.h"
#include "engine/ui/renderer.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/text.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "ui/framework_ui_components.h"
#include "ui/model_outlet.h"
#include "ui/path_gim.h"
#include "ui/renderer_light_map_setting.h"
#include "ui/rich_text_alpha_updater.h"
#include "ui/scene_light_map_setting.h"
#include "ui/ui_lang_text.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::Color32;
using engine::UIVertex;

// Builds small scenes under one canvas, lets C# methods change the components in them, and checks
// both the text C# reads back and the native fields or vertices. C# finds the objects by the names
// given here, so a name used in a call must match an element made earlier in the same test.
// Several tests go through tables whose rows depend on what earlier rows left behind. Tweens and
// lightmap settings are global, and the tear-down clears both.
const char* kCases = "HotFix_Quarle.UiVisualCases";

class UiVisual : public HotFixEngineTest {
 protected:
  void SetUp() override {
    RegisterFrameworkUiComponents();
    HotFixEngineTest::SetUp();
    canvas = engine::GameObject::Create("Canvas", nullptr, engine::TransformKind::Rect);
    canvas->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    engine::DOTween::KillAll();
    // Lightmaps and their mode are global state that two of the tests change; without the reset
    // the next test would start with them.
    engine::LightmapSettings::Reset();
    HotFixTest::TearDown();
  }

  // Places the element under the canvas, which gives its graphics a canvas to be drawn by. The
  // name doubles as the path C# uses to find it.
  engine::GameObject* Element(const std::string& name, engine::Vector2 size = {300, 100}) {
    engine::GameObject* go =
        engine::GameObject::Create(name, canvas->transform(), engine::TransformKind::Rect);
    go->rectTransform()->SetSizeDelta(size);
    return go;
  }
  // Gives each text an element of its own, since the tests address texts by element name.
  engine::Text* Labelled(const std::string& name, const std::string& text) {
    auto* label = Element(name)->AddComponent<engine::Text>();
    label->SetText(text);
    return label;
  }

  engine::GameObject* canvas = nullptr;
};

// Goes from a plain colour through vertex effects, colour products and rich-text alpha to tweens
// and language texts. Objects made early, such as Panel and Two, are used again near the end, so
// their state carries over.
TEST_P(UiVisual, ColoursAndTextEffectsSetFromHotFixCodeRecolourTheVertices) {
  engine::Image* image = Element("Panel")->AddComponent<engine::Image>();
  // The material's name is part of the text read back, which shows that C# reaches the same
  // material.
  image->SetMaterial(std::make_shared<engine::Material>("ui-glow"));
  EXPECT_EQ(Text(kCases, "Tint",
                 {ClrValue("Panel"), ClrValue(1.0f), ClrValue(0.5f), ClrValue(0.0f), ClrValue(0.25f),
                  ClrValue(false)}),
            "RGBA(1.000, 0.500, 0.000, 0.250) False ui-glow")
      << "an Image reached as its base class";
  EXPECT_EQ(image->color(), (engine::Color{1, 0.5f, 0, 0.25f}));
  EXPECT_FALSE(image->raycastTarget);
  // Setting the colour must also mark the mesh for a rebuild, or the old colour would stay on
  // screen.
  EXPECT_TRUE(image->verticesDirty());
  // Back to white, so the gradient's vertex colours further down are not multiplied by the tint.
  image->SetColor({1, 1, 1, 1});

  struct Case {
    const char* element;
    const char* effect;
    const char* readBack;
    // Three letters with two triangles each give 3 * 6 = 18 vertices, and the image is a single
    // quad of 4. The three-colour effect needs 12 vertices per letter, which makes 36.
    std::size_t vertices;
    Color32 top, bottom;  // of the highest and of the lowest vertices
  };
  Labelled("Two", "abc");
  Labelled("Three", "abc");
  // The third row's numbers come from the product rule: 255 * 128 = 32640, shifted right by 8 bits
  // gives 127, and for the alpha 255 * 255 = 65025 gives 254.
  const Case cases[] = {
      {"Two",
       "two",
       "RGBA(0.000, 0.000, 1.000, 1.000) RGBA(1.000, 0.500, 0.000, 1.000)",
       18,
       {0, 0, 255, 255},
       {255, 128, 0, 255}},  // 0.5 * 255 rounds to the even 128
      {"Panel",
       "gradient",
       "RGBA(255, 0, 0, 255) RGBA(0, 0, 255, 128)",
       4,
       {255, 0, 0, 255},
       {0, 0, 255, 128}},
      {"Three",
       "three",
       "RGBA(1.000, 0.000, 0.000, 1.000) RGBA(0.000, 0.000, 1.000, 1.000) RGBA(0.000, 1.000, 0.000, 1.000) "
       "True",
       36,
       {127, 0, 0, 254},
       {0, 127, 0, 254}},  // times the text's grey (128): x * y >> 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    // Looked up as the common base class, so one loop serves both texts and images.
    auto* graphic = engine::GameObject::Find(c.element)->GetComponent<engine::Graphic>();
    EXPECT_EQ(Text(kCases, "Paint", {ClrValue(c.element), ClrValue(c.effect)}), c.readBack);
    // Reading the mesh brings it up to date with the effect just set. The reference is used within
    // this round only, because the next rebuild may replace the vertices.
    const std::vector<UIVertex>& vertices = graphic->mesh().vertices;
    // Has to stop the test on a mismatch: the search below dereferences its results, which needs a
    // list that is not empty.
    ASSERT_EQ(vertices.size(), c.vertices);
    // Finds the top and bottom by height instead of by index, so the check does not depend on the
    // order in which an effect writes its vertices.
    const auto [lowest, highest] =
        std::minmax_element(vertices.begin(), vertices.end(),
                            [](const UIVertex& a, const UIVertex& b) { return a.position.y < b.position.y; });
    EXPECT_EQ(highest->color, c.top);
    EXPECT_EQ(lowest->color, c.bottom);
  }
  // A new colour alone asks for the rebuild that shows it.
  auto* two = engine::GameObject::Find("Two")->GetComponent<engine::Text>();
  // The loop above has read the mesh, so the flag is clear here. Otherwise the check after the
  // call would prove nothing.
  ASSERT_FALSE(two->verticesDirty());
  Call(kCases, "Retop", {ClrValue("Two")});
  EXPECT_TRUE(two->verticesDirty());
  EXPECT_EQ(two->mesh().vertices[0].color, (Color32{255, 0, 0, 255}));

  struct Product {
    int r, g, b, a;
    const char* expected;  // times red
  };
  // Dividing by 256 through the shift makes white times red 254 rather than 255, so a product with
  // white loses one step. The first entry names its type because the list's type is deduced from
  // it.
  for (const Product& p : {Product{128, 128, 128, 255, "RGBA(127, 0, 0, 254)"},
                           {255, 255, 255, 255, "RGBA(254, 0, 0, 254)"},
                           {0, 0, 0, 0, "RGBA(0, 0, 0, 0)"}})
    EXPECT_EQ(Text(kCases, "Multiply", {ClrValue(p.r), ClrValue(p.g), ClrValue(p.b), ClrValue(p.a)}),
              p.expected);

  // The tags differ in colour and in upper and lower case; the expected strings below show that
  // just the last two digits of each may change.
  engine::Text* rich = Labelled("Rich", "<color=#FF0000FF>red</color> and <color=#00ff00ff>green</color>");
  EXPECT_TRUE(Call(kCases, "FollowAlpha", {ClrValue("Rich")}).AsBool());
  // This component is added natively, in contrast to the one above, and C# has to find it and
  // detach it.
  Labelled("Loose", "")->gameObject()->AddComponent<RichTextAlphaUpdater>();
  EXPECT_TRUE(Call(kCases, "Unfollow", {ClrValue("Loose")}).AsBool());
  struct Fade {
    float alpha;
    const char* digits;
  };
  // The alpha is cut off, not rounded: 0.5 * 255 = 127.5 becomes 7f, and 0.02 * 255 = 5.1 becomes
  // 05, padded to two digits. The vertex colours above round the same 127.5 to 128.
  for (const Fade& f : {Fade{0.5f, "7f"}, {0.02f, "05"}, {0, "00"}, {1, "ff"}}) {
    EXPECT_EQ(Text(kCases, "Fade", {ClrValue("Rich"), ClrValue(f.alpha)}),
              std::string("<color=#FF0000") + f.digits + ">red</color> and <color=#00ff00" + f.digits +
                  ">green</color>");
    EXPECT_FLOAT_EQ(rich->alpha(), f.alpha);
  }

  Call(kCases, "TweenOut", {ClrValue("Rich"), ClrValue("Two")});
  // Eight frames cover 0.8 seconds, by which time both tweens must have reached their end values.
  for (int f = 0; f < 8; ++f) Frame(0.1f);
  EXPECT_FLOAT_EQ(rich->alpha(), 0);
  EXPECT_NE(rich->text().find("#FF000000>"), std::string::npos)
      << "the tags followed the tween: " << rich->text();
  EXPECT_EQ(two->color(), (engine::Color{1, 0, 0, 1}));

  engine::Text* label = Labelled("Label", "placeholder");
  label->gameObject()->AddComponent<UILangText>();
  engine::Text* other = Labelled("Other", "");
  // Lets the component's start run on the label before C# gives it another key and another target.
  // The label's text below shows the result of that start.
  Frame();
  EXPECT_EQ(Text(kCases, "Retarget", {ClrValue("Label"), ClrValue("Other")}), "Label menu Other");
  EXPECT_EQ(label->text(), "@-1") << "the start fetched the empty key; the new key went elsewhere";
  EXPECT_EQ(other->text(), "menu@-1");

  Call(kCases, "KeepGradient", {ClrValue("Panel")});
  // C# still holds the gradient component at this point, so the next call has to notice that the
  // native object is gone.
  engine::Object::DestroyImmediate(engine::GameObject::Find("Panel"));
  try {
    Call(kCases, "UseKeptGradient");
    // Reached only when no exception came, as the call before would otherwise have left the block.
    ADD_FAILURE() << "a destroyed GradientText was written";
  } catch (const engine::ClrException& e) {
    EXPECT_EQ(e.TypeName(), "System.ArgumentException");
    EXPECT_NE(e.Message().find("has been destroyed"), std::string::npos) << e.Message();
  }
}

// Follows a figure along four points and back, then pauses the movement and calls the animation
// methods directly. The later tables depend on the state that the walk and each previous row
// leave.
TEST_P(UiVisual, AFigureSetWalkingFromHotFixCodeTurnsAtEachWaypointAsFramesStep) {
  auto* gim = Element("Route")->AddComponent<PathGim>();
  engine::GameObject* figure = Element("Soldier");
  figure->AddComponent<engine::SpriteRenderer>();
  engine::Animator* animator = figure->AddComponent<engine::Animator>();
  // Asked before the walk begins, so the case without a movement has to be answered as well.
  EXPECT_EQ(Text(kCases, "Movement", {ClrValue("Route")}), "none");
  Call(kCases, "Walk", {ClrValue("Route"), ClrValue("Soldier")});
  EXPECT_EQ(Text(kCases, "Fields", {ClrValue("Route")}),
            "False 3 Back True 0 LeftDown (0.0, 0.0, 0.0)(1.0, 0.0, 0.0)(1.0, 1.0, 0.0)(2.0, 1.0, 0.0) "
            "RightDown,RightUp,LeftUp,LeftDown, Soldier");

  // What hot-fix code sees as the figure goes forth and back once: waypoint, direction,
  // "Move", mirroring.
  const std::vector<std::string> expected = {
      "0 RightDown 0 mirrored",      "1 RightUp 1 plain",        "2 LeftUp 1 mirrored",
      "3 RightDown 0 mirrored back",  // walks back along entry 2
      "2 LeftDown 0 plain back",     "1 LeftUp 1 mirrored back", "0 RightDown 0 mirrored",
  };
  std::vector<std::string> seen;
  // Takes a sample after each frame and keeps it when it differs from the last one. The limit of
  // 200 frames, 10 seconds, ends the loop if the figure stops turning, and the comparison then
  // shows how far it got.
  for (int frame = 0; frame < 200 && seen.size() < expected.size(); ++frame) {
    Frame(0.05f);
    const std::string now = Text(kCases, "Figure", {ClrValue("Route")});
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }
  EXPECT_EQ(seen, expected);

  EXPECT_EQ(Text(kCases, "Movement", {ClrValue("Route")}), "True True");
  // Also keeps the tween from changing the direction while the rows below call the methods
  // themselves.
  gim->tween.Pause();
  EXPECT_EQ(Text(kCases, "Movement", {ClrValue("Route")}), "False False");
  struct Step {
    std::function<std::string()> call;
    const char* expected;
  };
  // The inner lambda copies the arguments, because it runs long after this call has returned and
  // references to them would dangle.
  auto animate = [&](int type, bool back, bool idle) {
    return [=, this] {
      return Text(kCases, "Animate", {ClrValue("Route"), ClrValue(type), ClrValue(back), ClrValue(idle)});
    };
  };
  auto reach = [&](int index) {
    return [=, this] { return Text(kCases, "ReachWaypoint", {ClrValue("Route"), ClrValue(index)}); };
  };
  // Rows build on each other. Idling adds 2 to "Move" (down 2, up 3) and sets the mirroring but
  // keeps the recorded direction, so both idle rows still report LeftDown. The unknown direction 7
  // keeps direction and mirroring from the row before it.
  const Step steps[] = {
      {animate(0, false, false), "0 LeftDown 0 plain"},
      {animate(1, false, false), "0 LeftUp 1 mirrored"},
      {animate(2, true, false),
       "0 LeftUp 1 mirrored"},  // RightDown backwards: walks up, seen as its opposite
      {animate(3, true, false), "0 LeftDown 0 plain"},
      {animate(1, true, true), "0 LeftDown 2 mirrored"},  // idling: the walk's direction stays
      {animate(3, false, true), "0 LeftDown 3 plain"},
      {animate(7, false, false), "0 LeftDown 0 plain"},  // no such direction: only "Move" 0
      {reach(2), "2 LeftUp 1 mirrored"},                 // forwards at an inner waypoint
      {reach(3), "3 LeftUp 1 mirrored"},                 // the end of the route: its pass end turns it
  };
  for (std::size_t i = 0; i < std::size(steps); ++i)
    EXPECT_EQ(steps[i].call(), steps[i].expected) << "step " << i;
  // Compares the animator itself with the last row's middle number, so the text is not the sole
  // witness.
  EXPECT_EQ(animator->GetInteger("Move"), 1);

  // Overwrites the component's fields from C#, lists included; the native side then reads each one
  // back.
  Call(kCases, "Rewrite", {ClrValue("Route")});
  EXPECT_TRUE(gim->reverse);
  EXPECT_FLOAT_EQ(gim->MoveTime, 9.5f);
  EXPECT_EQ(gim->moveType, MoveType::Wait);
  EXPECT_FALSE(gim->isStart);
  EXPECT_EQ(gim->nowIndex, 1);
  EXPECT_EQ(gim->testType, AniType::RightUp);
  EXPECT_EQ(gim->WayPoint, (std::vector<engine::Vector3>{{5, 6, 7}, {8, 9, 10}}));
  EXPECT_EQ(gim->aniTypeArry, (std::vector<AniType>{AniType::LeftUp, AniType::RightDown}));
  // The bad value must be refused before it is stored, so the field still holds Wait afterwards.
  EXPECT_THROW(Call(kCases, "BadMoveType", {ClrValue("Route")}), engine::ClrException);
  EXPECT_EQ(gim->moveType, MoveType::Wait);
}

// Calls one C# method that sets values on three components of one figure, and then compares its
// text and the native fields.
TEST_P(UiVisual, HotFixCodeSetsTheFiguresAnimatorSpriteAndSound) {
  engine::GameObject* figure = Element("Figure");
  auto* animator = figure->AddComponent<engine::Animator>();
  auto* sprite = figure->AddComponent<engine::SpriteRenderer>();
  sprite->SetSharedMaterial(std::make_shared<engine::Material>("skin"));
  auto* sound = figure->AddComponent<engine::AudioSource>();
  sound->clip = std::make_shared<engine::AudioClip>("step");
  // The samples are silent, but they give the clip a length, so that the source can count as
  // playing.
  sound->clip->samples.assign(44100, 0.0f);
  EXPECT_EQ(Text(kCases, "Dress", {ClrValue("Figure")}),
            "3 1.5 True 0 False True RGBA(1.000, 0.000, 0.000, 0.500) 7 True True (1.0, 2.0, 3.0, 4.0) skin");
  EXPECT_EQ(animator->GetInteger("Move"), 3);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
  EXPECT_TRUE(animator->GetBool("Grounded"));
  // Nothing in this test uses the trigger up, so it stays set and can be checked here.
  EXPECT_TRUE(animator->IsTriggerSet("Jump"));
  EXPECT_FALSE(animator->IsTriggerSet("Wave"));
  EXPECT_TRUE(sprite->flipY);
  EXPECT_EQ(sprite->color, (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(sprite->sortingOrder, 7);
  EXPECT_EQ(sprite->lightmapIndex, 2);
  EXPECT_EQ(sprite->lightmapScaleOffset, (engine::Vector4{1, 2, 3, 4}));
  // A global setting, not one of the sprite's, which the tear-down resets.
  EXPECT_EQ(engine::LightmapSettings::lightmapsMode(), engine::LightmapsMode::CombinedDirectional);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_FALSE(Call(kCases, "StopSound", {ClrValue("Figure")}).AsBool());
  EXPECT_FALSE(sound->isPlaying());
}

// The curve is quadratic: a point is 2t(1-t) times the middle point plus t * t times the end, as
// the start lies at zero. For t = 0.25, x is 0.375 + 0.125 = 0.5 and y is 0.375, shown as 0.4.
TEST_P(UiVisual, HotFixCodeSamplesBezierRoutes) {
  struct Case {
    int segments;
    const char* points;  // from (0, 0, 0) over (1, 1, 0) to (2, 0, 0)
  };
  // The route has one point per segment and leaves out the start, so a single segment gives just
  // the end. Zero and negative counts give an empty route instead of an error.
  const Case cases[] = {
      {2, "(1.0, 0.5, 0.0)(2.0, 0.0, 0.0)"},
      {4, "(0.5, 0.4, 0.0)(1.0, 0.5, 0.0)(1.5, 0.4, 0.0)(2.0, 0.0, 0.0)"},
      {1, "(2.0, 0.0, 0.0)"},
      {0, ""},
      {-3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(kCases, "Bezier", {ClrValue(c.segments)}), c.points) << c.segments;
  struct Point {
    float t;
    const char* point;
  };
  // Evaluates the curve at t directly, so unlike the route it can return the start.
  for (const Point& p : {Point{0, "(0.0, 0.0, 0.0)"}, {0.5f, "(1.0, 0.5, 0.0)"}, {1, "(2.0, 0.0, 0.0)"}})
    EXPECT_EQ(Text(kCases, "BezierPoint", {ClrValue(p.t)}), p.point) << p.t;
}

// Covers several helpers one after another. Most parts use elements of their own, but the renderer
// of Lit is used again when the scene is saved.
TEST_P(UiVisual, HotFixCodeRestoresLightmapsShowsByScaleAndComparesClips) {
  engine::GameObject* lit = Element("Lit");
  auto* renderer = lit->AddComponent<engine::MeshRenderer>();
  lit->AddComponent<RendererLightMapSetting>();
  Call(kCases, "Relight", {ClrValue("Lit")});
  // Relighting copies from the component to the renderer, and saving further down goes the other
  // way.
  EXPECT_EQ(renderer->lightmapIndex, 3);
  EXPECT_EQ(renderer->lightmapScaleOffset, (engine::Vector4{0.5f, 0.5f, 0.25f, 0}));
  // Values that differ from the ones just applied, so that saving them can be told from leaving
  // the component alone.
  renderer->lightmapIndex = 1;
  renderer->lightmapScaleOffset = {2, 2, 0, 1};
  EXPECT_EQ(Text(kCases, "SaveLight", {ClrValue("Lit")}), "1 (2.0, 2.0, 0.0, 1.0) 1 (2.0, 2.0, 0.0, 1.0)");
  Element("Plain");
  struct LitCase {
    const char* path;
    bool lit;
  };
  for (const LitCase& c : {LitCase{"Lit", true}, {"Plain", false}, {"", false}})
    EXPECT_EQ(Call(kCases, "IsLit", {ClrValue(c.path)}).AsBool(), c.lit) << c.path;

  auto* scene = Element("Lighting")->AddComponent<SceneLightMapSetting>();
  auto texture = [](const char* name) { return std::make_shared<engine::Texture2D>(name, 4, 4); };
  // Lists of unequal length: the longer one sets the number of lightmaps, here 3.
  scene->lightmapFar = {texture("far0"), texture("far1"), texture("far2")};
  scene->lightmapNear = {texture("near0"), texture("near1")};
  EXPECT_EQ(Text(kCases, "LightScene", {ClrValue("Lighting")}),
            "CombinedDirectional CombinedDirectional 3 far0 4x4 far1 4x4 far2 4x4 near0 near1");
  const auto& lightmaps = engine::LightmapSettings::lightmaps();
  // Must hold before the entries are read by index.
  ASSERT_EQ(lightmaps.size(), 3u);
  EXPECT_EQ(lightmaps[1].lightmapDir->name(), "near1");
  EXPECT_EQ(lightmaps[2].lightmapColor->name(), "far2");
  EXPECT_EQ(lightmaps[2].lightmapDir, nullptr) << "the shorter list leaves the third without a direction";
  // The component last saved 1, so finding 5 there proves that saving the scene also reached this
  // renderer.
  renderer->lightmapIndex = 5;
  engine::LightmapSettings::SetLightmaps({{texture("baked"), nullptr, nullptr}});
  Call(kCases, "SaveScene", {ClrValue("Lighting")});
  EXPECT_EQ(lit->GetComponent<RendererLightMapSetting>()->lightmapIndex, 5)
      << "the scene saves its renderers";
  ASSERT_EQ(scene->lightmapFar.size(), 1u);
  EXPECT_EQ(scene->lightmapFar[0]->name(), "baked");
  // A lightmap without a direction is kept as a null entry, so both lists stay equally long and
  // their indices still match.
  EXPECT_EQ(scene->lightmapNear, (std::vector<std::shared_ptr<engine::Texture2D>>{nullptr}));

  auto* model = Element("Model")->AddComponent<ModelOutlet>();
  // The last outlet has no node, and C# must list it as null instead of failing.
  model->OutletInfos = {
      {"Weapon", Element("Sword")->transform()}, {"Hand", Element("Hand")->transform()}, {"Gone", nullptr}};
  EXPECT_EQ(Text(kCases, "ModelNodes", {ClrValue("Model")}), "Weapon Sword;Hand Hand;Gone null;");

  engine::GameObject* badge = Element("Badge");
  // Starts inactive to show that both calls activate the object. Hiding is done by a scale of
  // zero, so the hidden badge still reads as active.
  badge->SetActive(false);
  struct ShowCase {
    bool visible;
    const char* expected;  // active, visible, scale
  };
  for (const ShowCase& c :
       {ShowCase{false, "True False (0.0, 0.0, 0.0)"}, {true, "True True (1.0, 1.0, 1.0)"}})
    EXPECT_EQ(Text(kCases, "Show", {ClrValue("Badge"), ClrValue(c.visible)}), c.expected);
  badge->transform()->SetLocalScale({0.000001f, 0, 0});
  EXPECT_FALSE(Call(kCases, "Visible", {ClrValue("Badge")}).AsBool()) << "a scale within 0.00001 of zero";
  // One axis beyond the tolerance is enough to count as visible; y and z are still zero.
  badge->transform()->SetLocalScale({0.01f, 0, 0});
  EXPECT_TRUE(Call(kCases, "Visible", {ClrValue("Badge")}).AsBool());
  // Moves, turns and scales the badge away from the defaults, so each of the three resets has
  // something to undo.
  badge->transform()->SetPosition({4, 5, 6});
  badge->transform()->SetLocalEulerAngles({0, 0, 30});
  badge->transform()->SetLocalScale({2, 2, 2});
  Call(kCases, "Reset", {ClrValue("Badge")});
  EXPECT_EQ(badge->transform()->position(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(badge->transform()->localRotation(), engine::Quaternion::identity());
  EXPECT_EQ(badge->transform()->localScale(), (engine::Vector3{1, 1, 1}));

  auto clip = [](const char* name, float seconds) {
    auto c = std::make_shared<engine::AudioClip>(name);
    // The length follows from the sample count: half a second is half the frequency in samples.
    c->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(c->frequency)), 0.0f);
    return c;
  };
  auto source = [&](const char* name, std::shared_ptr<engine::AudioClip> c) {
    auto* s = Element(name)->AddComponent<engine::AudioSource>();
    s->clip = std::move(c);
  };
  // One clip object shared by two sources, which is the case that must compare as the same.
  auto click = clip("click", 2);
  source("A", click);
  source("SameAsA", click);
  source("B", clip("bell", 0.5f));
  source("Silent", nullptr);
  source("Mute", nullptr);
  struct ClipCase {
    const char* a;
    const char* b;
    const char* expected;  // a's clip and length, same clip (tools, Utils)
  };
  const ClipCase clips[] = {
      {"A", "SameAsA", "click 2 True True one tools"},
      {"A", "B", "click 2 False False one tools"},
      {"B", "A", "bell 0.5 False False one tools"},
      {"Silent", "Mute", "none 0 True True one tools"},  // two absent clips are the same
      {"A", "Silent", "click 2 False False one tools"},
  };
  for (const ClipCase& c : clips)
    EXPECT_EQ(Text(kCases, "Clips", {ClrValue(c.a), ClrValue(c.b)}), c.expected) << c.a << " " << c.b;

  engine::Image* image = Element("Shaded")->AddComponent<engine::Image>();
  auto material = std::make_shared<engine::Material>("mat");
  material->shaderName = "UI/Default";
  image->SetMaterial(material);
  Call(kCases, "ResetShaders", {ClrValue("Shaded")});
  // The image must keep the very same material object, not a copy with equal values.
  EXPECT_EQ(image->material(), material);
  EXPECT_EQ(material->shaderName, "UI/Default") << "a player build keeps its shaders";
}

INSTANTIATE_TEST_SUITE_P(Engines, UiVisual, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
