// Lightmap restore of renderers and scenes, the lifecycle dispatcher, showing and hiding
// by scale, and the audio clip queries.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/android/android_java_class.h"
#include "engine/android/java_call_log.h"
#include "engine/android/simulated_device.h"
#include "engine/core/document.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/lightmap_settings.h"
#include "engine/ui/renderer.h"
#include "engine/ui/ui_components.h"
#include "ui/audio_clip_tools.h"
#include "ui/extension_methods.h"
#include "ui/framework_ui_components.h"
#include "ui/lifecycle_dispatcher.h"
#include "ui/renderer_light_map_setting.h"
#include "ui/scene_light_map_setting.h"
#include "ui/utils.h"

namespace quarle::testing {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

// LightmapSettings is global and outlives a test, so it is reset both before and after each one;
// lightmaps left by one test would otherwise show up in the next. The component types are
// registered here because templates name them as text.
class HelpersTest : public ::testing::Test {
 protected:
  HelpersTest() {
    engine::EngineLog::SetConsole(false);
    engine::RegisterUiComponents();
    RegisterFrameworkUiComponents();
    engine::LightmapSettings::Reset();
  }
  ~HelpersTest() override {
    engine::LightmapSettings::Reset();
    engine::EngineLog::SetConsole(true);
  }
  // A texture known by its name alone, which is what the expectations compare.
  static std::shared_ptr<engine::Texture2D> Texture(const char* name) {
    return std::make_shared<engine::Texture2D>(name);
  }

  engine::Player player;
};

// The template puts the values on RendererLightMapSetting, not on the renderer, so finding them on
// the renderer shows that they were carried over while the element was created, without a call to
// LoadSettings here.
TEST_F(HelpersTest, ARendererGetsItsSavedLightmapValuesWhenItsElementIsCreated) {
  GameObject* tree = engine::BuildFromDocument(nlohmann::json::parse(R"({"name": "Tree", "components": [
    {"type": "MeshRenderer"},
    {"type": "RendererLightMapSetting", "fields": {"lightmapIndex": 2, "lightmapScaleOffset": [0.5, 0.25, 0.1, 0.2]}}
  ]})"));
  const engine::Renderer* renderer = tree->GetComponent<engine::Renderer>();
  EXPECT_EQ(renderer->lightmapIndex, 2);
  EXPECT_EQ(renderer->lightmapScaleOffset, Vector4(0.5f, 0.25f, 0.1f, 0.2f));

  GameObject* copy = GameObject::Instantiate(tree);
  EXPECT_EQ(copy->GetComponent<engine::Renderer>()->lightmapIndex, 2) << "a copy is lit the same";

  // The question is whether the object carries the setting. A null object is accepted and answers
  // false.
  EXPECT_TRUE(RendererLightMapSetting::IsLightMapGo(tree));
  EXPECT_FALSE(RendererLightMapSetting::IsLightMapGo(nullptr));
  GameObject* bare = GameObject::Create("Bare");
  EXPECT_FALSE(RendererLightMapSetting::IsLightMapGo(bare));
  RendererLightMapSetting* lost = bare->AddComponent<RendererLightMapSetting>();
  // Written after the component was added, so the load at creation cannot account for it. Saving
  // and loading without a renderer must both leave the 4 alone.
  lost->lightmapIndex = 4;
  lost->SaveSettings();  // no renderer: nothing to take
  lost->LoadSettings();
  EXPECT_EQ(lost->lightmapIndex, 4);
}

// The lists are paired by index: lightmapFar supplies lightmapColor and lightmapNear supplies
// lightmapDir. Three and two textures give max(3, 2) = 3 entries, and the shorter list leaves null
// in the last one.
TEST_F(HelpersTest, SceneLightmapsLoadOneEntryPerIndexOfTheLongerList) {
  GameObject* scene = GameObject::Create("Lighting");
  scene->SetActive(false);  // fields first, then creation (the load)
  SceneLightMapSetting* setting = scene->AddComponent<SceneLightMapSetting>();
  setting->lightmapFar = {Texture("c0"), Texture("c1"), Texture("c2")};
  setting->lightmapNear = {Texture("d0"), Texture("d1")};
  setting->mode = engine::LightmapsMode::CombinedDirectional;
  scene->SetActive(true);

  const auto& lightmaps = engine::LightmapSettings::lightmaps();
  ASSERT_EQ(lightmaps.size(), 3u);
  EXPECT_EQ(lightmaps[1].lightmapColor->name(), "c1");
  EXPECT_EQ(lightmaps[1].lightmapDir->name(), "d1");
  EXPECT_EQ(lightmaps[2].lightmapColor->name(), "c2");
  EXPECT_EQ(lightmaps[2].lightmapDir, nullptr) << "the third has no directional texture";
  EXPECT_EQ(engine::LightmapSettings::lightmapsMode(), engine::LightmapsMode::CombinedDirectional);

  // Without textures only the mode is installed; the lightmaps stay as they were.
  setting->lightmapFar.clear();
  setting->lightmapNear.clear();
  setting->mode = engine::LightmapsMode::NonDirectional;
  // Called by hand, since the load at creation has already taken place.
  setting->LoadSettings();
  EXPECT_EQ(engine::LightmapSettings::lightmaps().size(), 3u);
  EXPECT_EQ(engine::LightmapSettings::lightmapsMode(), engine::LightmapsMode::NonDirectional);
}

TEST_F(HelpersTest, SavingASceneTakesItsLightmapsAndEveryActiveRenderersValues) {
  // Made first: its creation installs its own (empty) values.
  SceneLightMapSetting* setting = GameObject::Create("Lighting")->AddComponent<SceneLightMapSetting>();
  // Installed after the setting was created, whose own load would otherwise have replaced the mode
  // set below. The first entry has no directional texture, so that a gap can be followed through
  // the save.
  engine::LightmapSettings::SetLightmaps(
      {{Texture("c0"), nullptr, nullptr}, {Texture("c1"), Texture("d1"), nullptr}});
  engine::LightmapSettings::SetLightmapsMode(engine::LightmapsMode::CombinedDirectional);
  // Makes a lit object and returns its setting. The renderer's index changes after the setting was
  // added, so the setting still holds 0 until a save takes the new value.
  auto lit = [](const char* name, int index) {
    GameObject* o = GameObject::Create(name);
    engine::Renderer* renderer = o->AddComponent<engine::MeshRenderer>();
    RendererLightMapSetting* saved = o->AddComponent<RendererLightMapSetting>();
    renderer->lightmapIndex = index;  // baked after the setting was added
    return saved;
  };
  RendererLightMapSetting* rock = lit("Rock", 1);
  RendererLightMapSetting* hidden = lit("Hidden", 1);
  hidden->gameObject()->SetActive(false);

  // Saving the scene also reaches the settings on other objects, so no call is made on rock or
  // hidden themselves.
  setting->SaveSettings();
  ASSERT_EQ(setting->lightmapFar.size(), 2u);
  ASSERT_EQ(setting->lightmapNear.size(), 2u);
  // A missing texture keeps its place as null. Left out, it would move "d1" to index 0 and pair it
  // with the wrong colour texture.
  EXPECT_EQ(setting->lightmapNear[0], nullptr);
  EXPECT_EQ(setting->lightmapNear[1]->name(), "d1");
  EXPECT_EQ(setting->mode, engine::LightmapsMode::CombinedDirectional);
  EXPECT_EQ(rock->lightmapIndex, 1);
  EXPECT_EQ(hidden->lightmapIndex, 0) << "inactive objects are not part of the saved scene";

  engine::LightmapSettings::Reset();
  // Saving with no lightmaps installed empties both lists; what the earlier save put there is not
  // kept.
  setting->SaveSettings();
  EXPECT_TRUE(setting->lightmapFar.empty());
  EXPECT_TRUE(setting->lightmapNear.empty());
}

// The callbacks are set after the component was added, so the first enable is not in the trace.
// Switching the panel off and on gives "disable" and "enable", and destroying it while active
// gives "disable" and then "destroy". The copy is created and destroyed in between and adds
// nothing, because the callbacks did not go with it.
TEST_F(HelpersTest, TheDispatcherForwardsLifecycleAndNamedEventsButACopyStartsWithoutCallbacks) {
  std::vector<std::string> trace;
  GameObject* panel = GameObject::Create("Panel");
  LifecycleDispatcher* d = panel->AddComponent<LifecycleDispatcher>();
  d->Dispatch("ignored");  // nothing set: nothing happens
  d->onEnableEvent = [&] { trace.push_back("enable"); };
  d->onDisableEvent = [&] { trace.push_back("disable"); };
  d->onDestroyEvent = [&] { trace.push_back("destroy"); };
  d->onEvent = [&](const std::string& name) { trace.push_back("event " + name); };
  panel->SetActive(false);
  panel->SetActive(true);
  d->Dispatch("open");
  GameObject* copy = GameObject::Instantiate(panel);
  engine::Object::DestroyImmediate(copy);
  engine::Object::DestroyImmediate(panel);
  EXPECT_EQ(trace, (std::vector<std::string>{"disable", "enable", "event open", "disable", "destroy"}));
}

// The running callback is a member of the component it destroys. Dispatch therefore has to get
// through the return from the callback without relying on that component, and d must not be used
// after the call.
TEST_F(HelpersTest, ACallbackMayDestroyItsOwnElement) {
  GameObject* panel = GameObject::Create("Panel");
  LifecycleDispatcher* d = panel->AddComponent<LifecycleDispatcher>();
  int calls = 0;
  // panel is captured by value and calls by reference, so the count lives in the test and can be
  // read after the element is gone.
  d->onEvent = [&, panel](const std::string&) {
    ++calls;
    engine::Object::DestroyImmediate(panel);
  };
  d->Dispatch("close");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GameObject::Find("Panel"), nullptr);
}

TEST_F(HelpersTest, HiddenElementsStayActiveAtScaleZero) {
  GameObject* o = GameObject::Create("Badge");
  // Starts inactive to show that even hiding an element makes it active: visibility is carried by
  // the scale alone.
  o->SetActive(false);
  ExtensionMethods::SetVisible(o, false);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->transform()->localScale(), Vector3(0, 0, 0));
  EXPECT_FALSE(ExtensionMethods::IsVisible(o));
  ExtensionMethods::SetVisible(o, true);
  EXPECT_EQ(o->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_TRUE(ExtensionMethods::IsVisible(o));
  o->transform()->SetLocalScale({0.000005f, 0, 0});
  EXPECT_FALSE(ExtensionMethods::IsVisible(o)) << "within 0.00001 of zero counts as hidden";
  // One axis is enough to count as visible: 0.00002 on y lies beyond the 0.00001 limit although x
  // and z are zero.
  o->transform()->SetLocalScale({0, 0.00002f, 0});
  EXPECT_TRUE(ExtensionMethods::IsVisible(o));
}

// The position is reset in world space, but rotation and scale are reset relative to the parent.
// With the parent at (10, 20, 30), unrotated and unscaled, standing at the world origin means a
// local position of (-10, -20, -30).
TEST_F(HelpersTest, ResetTransformationPutsTheElementAtTheWorldOrigin) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalPosition({10, 20, 30});
  GameObject* child = GameObject::Create("Child", parent->transform());
  child->transform()->SetLocalPosition({1, 2, 3});
  child->transform()->SetLocalEulerAngles({0, 90, 0});
  child->transform()->SetLocalScale({3, 3, 3});
  ExtensionMethods::ResetTransformation(child->transform());
  EXPECT_EQ(child->transform()->position(), Vector3(0, 0, 0));
  EXPECT_EQ(child->transform()->localPosition(), Vector3(-10, -20, -30));
  EXPECT_EQ(child->transform()->localRotation(), engine::Quaternion::identity());
  EXPECT_EQ(child->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(HelpersTest, AudioClipQueries) {
  auto clip = std::make_shared<engine::AudioClip>("click");
  clip->frequency = 1000;
  clip->channels = 2;
  // Samples are counted across both channels, so the length is 3000 / 2 / 1000 = 1.5 seconds.
  clip->samples.resize(3000);
  // Has the same name as clip but is a separate object, so a comparison by name would wrongly call
  // the two equal.
  auto other = std::make_shared<engine::AudioClip>("click");
  AudioClipTools& tools = AudioClipTools::Instance();
  EXPECT_EQ(&tools, &AudioClipTools::Instance());
  EXPECT_FLOAT_EQ(tools.getAudioClipLength(clip), 1.5f);
  EXPECT_FLOAT_EQ(tools.getAudioClipLength(nullptr), 0);
  engine::AudioSource* source = GameObject::Create("Sfx")->AddComponent<engine::AudioSource>();
  source->clip = clip;
  EXPECT_EQ(tools.getClip(source), clip);
  EXPECT_EQ(tools.getClip(nullptr), nullptr);
  struct Case {
    std::shared_ptr<engine::AudioClip> a, b;
    bool same;
  };
  // Two nulls count as the same clip, and a null beside a clip does not. Both helpers go through
  // the same rows, so their answers have to agree.
  for (const Case& c : {Case{clip, clip, true}, Case{clip, other, false}, Case{nullptr, nullptr, true},
                        Case{clip, nullptr, false}}) {
    EXPECT_EQ(tools.IsSampleAudioClip(c.a, c.b), c.same);
    EXPECT_EQ(Utils::IsSampleAudioClip(c.a, c.b), c.same) << "a clip of the same name is another clip";
  }
}

TEST_F(HelpersTest, TheWebViewIsOpenedThroughTheMakersUtilitiesAndQuitEndsTheRun) {
  const std::string web = "com.orvane.nimbel_utilities.NimbelUtilities";
  // Calls logged before this point would otherwise mix with those of ShowViewView.
  engine::JavaCallLog::Clear();
  Utils::ShowViewView("https://example.test/privacy-policy/user_agreement.html", "用户协议");
  std::vector<std::string> calls;
  for (const engine::JavaCall& call : engine::JavaCallLog::Calls())
    if (call.className == web) calls.push_back(engine::JavaCallLog::Format(call));
  // The current activity's own text, needed to write out the argument that init is expected to
  // have received. It is fetched after the calls were collected, so this lookup cannot add to
  // them.
  const std::string activity = engine::AndroidJavaClass(engine::SimulatedDevice::kPlayerClass)
                                   .GetStatic<engine::AndroidJavaObject>("currentActivity")
                                   .Call<std::string>("toString");
  // The comparison fixes the order as well as the arguments: init with the activity comes first
  // and showWebView last. Calls on other Java classes were filtered out above and may come in
  // between.
  EXPECT_EQ(
      calls,
      (std::vector<std::string>{
          web + ".init(" + activity + ")",
          web + ".setHookMacAddress(true)",
          web + R"(.showWebView("https://example.test/privacy-policy/user_agreement.html", "用户协议"))",
      }));

  EXPECT_FALSE(player.quitRequested());
  // Quitting is recorded as a request on the player, so the test process goes on and can read it.
  Utils::ApplicationQuit();
  EXPECT_TRUE(player.quitRequested());
}

}  // namespace
}  // namespace quarle::testing
