// Bundles built in memory and read back: every asset kind, the type rules of reads, asset
// identity, unloading and the one-bundle-per-name rule.

#include "engine/bundle/asset_bundle.h"

#include <gtest/gtest.h>

#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/wav_codec.h"
#include "engine/log/engine_log.h"
#include "tests/engine/bundle/bundle_test_support.h"

namespace quarle::engine::testing {
namespace {

// One bundle with an asset of every kind; the atlas, sprite and material refer to the texture.
std::vector<std::uint8_t> EveryKind() {
  // Six samples in two channels are three frames. They include both ends of the range, 1 and -1,
  // where rounding to 16 bits matters most.
  WavSound sound;
  sound.channels = 2;
  sound.frequency = 22050;
  sound.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
  // The order of the entries matters. The name "common" is used by a texture and later by an
  // atlas, and a read without a type takes the first. The shader has no content of its own, and
  // the sprites and the material refer to other entries by name.
  return MakeBundle(
      "ui/every.brund3d",
      {
          {"HotFix_Quarle", AssetType::TextAsset, Bytes(std::string("MZ\0\x01\xff", 5))},
          {"MainUI", AssetType::GameObject,
           Bytes(R"({"name":"MainUI","rect":{},"children":[{"name":"UIMain"}]})")},
          {"common", AssetType::Texture2D, PngCodec::Encode(Gradient(8, 4))},
          {"btn_ok", AssetType::Sprite, Bytes(R"({"texture":"common","rect":[2,1,4,2],"pivot":[0,1]})")},
          {"btn_all", AssetType::Sprite, Bytes(R"({"texture":"common","pixelsPerUnit":50})")},
          {"common", AssetType::SpriteAtlas, Bytes(R"({"sprites":["btn_ok","btn_all"]})")},
          {"UI/Glow", AssetType::Shader, {}},
          {"glow", AssetType::Material,
           Bytes(R"({"shader":"UI/Glow","floats":{"_Power":2.5},"colors":{"_Color":[1,0.5,0,0.25]},)"
                 R"("textures":{"_MainTex":"common"}})")},
          {"Plain", AssetType::Material, Bytes(R"({"shader":"Sprites/Default"})")},
          {"click", AssetType::AudioClip, WavCodec::Encode16(sound)},
          {"Title", AssetType::Font, Bytes("OTTO....")},
      });
}

class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineLog::SetConsole(false);
    std::string error;
    // Loading gives a null pointer on failure and puts the reason into error.
    bundle = AssetBundle::LoadFromMemory(EveryKind(), &error);
    ASSERT_NE(bundle, nullptr) << error;
  }
  void TearDown() override {
    // Gives the bundle's name back, as the next test loads one with the same name. The pointer is
    // null if loading failed, and a test may already have unloaded the bundle itself.
    if (bundle) bundle->Unload(true);
  }
  std::shared_ptr<AssetBundle> bundle;
};

TEST_F(AssetBundleTest, EveryAssetKindReadsBackAsWritten) {
  EXPECT_EQ(bundle->name(), "ui/every.brund3d");

  auto text = bundle->LoadAsset<TextAsset>("HotFix_Quarle");
  ASSERT_NE(text, nullptr);
  // The length of 5 is passed explicitly because the text contains a zero byte, at which a plain C
  // string would end.
  EXPECT_EQ(text->bytes, Bytes(std::string("MZ\0\x01\xff", 5)));

  auto tmpl = bundle->LoadAsset<GameObjectTemplate>("MainUI");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->document["children"][0]["name"], "UIMain");

  auto texture = bundle->LoadAsset<Texture2D>("common");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 8);
  EXPECT_EQ(texture->height, 4);
  // PNG is lossless, so the pixels can be compared exactly.
  EXPECT_EQ(texture->rgba, Gradient(8, 4).rgba);

  auto sprite = bundle->LoadAsset<Sprite>("btn_ok");
  ASSERT_NE(sprite, nullptr);
  // Compares pointers: the sprite shares the texture object that was loaded above instead of
  // holding a copy.
  EXPECT_EQ(sprite->texture, texture);
  EXPECT_EQ(sprite->rect, (Rect{2, 1, 4, 2}));
  EXPECT_EQ(sprite->pivot, (Vector2{0, 1}));
  auto whole = bundle->LoadAsset<Sprite>("btn_all");
  ASSERT_NE(whole, nullptr);
  // This sprite was written without a rect, so it covers the whole 8 by 4 texture.
  EXPECT_EQ(whole->rect, (Rect{0, 0, 8, 4}));
  EXPECT_EQ(whole->pixelsPerUnit, 50);

  auto atlas = bundle->LoadAsset<SpriteAtlas>("common");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->spriteCount(), 2);
  // The atlas hands out the very sprite object that a direct load returned.
  EXPECT_EQ(atlas->GetSprite("btn_ok"), sprite);

  auto material = bundle->LoadAsset<Material>("glow");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shaderName, "UI/Glow");
  // The bundle has its own entry for this shader, and the material points to the same object.
  EXPECT_EQ(material->shader, bundle->LoadAsset<Shader>("UI/Glow"));
  EXPECT_EQ(material->floats.at("_Power"), 2.5f);
  EXPECT_EQ(material->colors.at("_Color"), (Color{1, 0.5f, 0, 0.25f}));
  EXPECT_EQ(material->textures.at("_MainTex"), texture);
  auto plain = bundle->LoadAsset<Material>("Plain");
  ASSERT_NE(plain, nullptr);
  // "Sprites/Default" is not an entry of the bundle, yet the material still gets a shader with
  // that name.
  ASSERT_NE(plain->shader, nullptr);
  EXPECT_EQ(plain->shader->name(), "Sprites/Default");

  auto clip = bundle->LoadAsset<AudioClip>("click");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->frequency, 22050);
  const std::vector<float> expected = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
  ASSERT_EQ(clip->samples.size(), expected.size());
  // One step of 16-bit audio is 1/32768, and the tolerance of 1/32000 is just above it. A sample
  // of 1.0 may therefore come back as 32767/32768.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(clip->samples[i], expected[i], 1.0 / 32000);

  auto font = bundle->LoadAsset<Font>("Title");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->name(), "Title");
}

// Each row asks for a name as a type and gives the type name of the object that must come back.
TEST_F(AssetBundleTest, ReadsMatchByNameIgnoringCaseAndByTypeRules) {
  struct Case {
    const char* name;
    AssetType type;
    const char* expectType;  // nullptr: no asset
  };
  const Case cases[] = {
      {"common", AssetType::Object, "Texture2D"},  // any type: the first entry of that name
      {"common", AssetType::SpriteAtlas, "SpriteAtlas"},
      {"COMMON", AssetType::Texture2D, "Texture2D"},
      {"common", AssetType::Sprite, "Sprite"},  // a sprite over the whole texture
      {"btn_ok", AssetType::Sprite, "Sprite"},
      {"btn_ok", AssetType::Texture2D, nullptr},  // no conversion that way
      {"MainUI", AssetType::TextAsset, nullptr},
      {"click", AssetType::Object, "AudioClip"},
      {"missing", AssetType::Object, nullptr},
  };
  for (const Case& c : cases) {
    // Adds the row to a failure message, since the checks in the loop share the same lines.
    SCOPED_TRACE(std::string(c.name) + " as " + AssetTypeName(c.type));
    auto asset = bundle->LoadAsset(c.name, c.type);
    if (c.expectType == nullptr) {
      EXPECT_EQ(asset, nullptr);
    } else {
      ASSERT_NE(asset, nullptr);
      EXPECT_STREQ(asset->TypeName(), c.expectType);
    }
  }
  auto converted = bundle->LoadAsset<Sprite>("common");
  // No sprite is stored under this name, so one is made from the texture and spans all of it.
  EXPECT_EQ(converted->rect, (Rect{0, 0, 8, 4}));
  EXPECT_EQ(converted->texture, bundle->LoadAsset<Texture2D>("common"));
  // The second read returns the same object, so the made sprite is kept and is found whatever the
  // case of the name.
  EXPECT_EQ(converted, bundle->LoadAsset<Sprite>("Common"));
}

TEST_F(AssetBundleTest, NamesListedInIndexOrderAndContainsAnyType) {
  const std::vector<std::string> names = bundle->GetAllAssetNames();
  // Eleven entries, with "common" counted twice, as the names are not made unique.
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names.front(), "HotFix_Quarle");
  EXPECT_EQ(names.back(), "Title");
  // The entry is stored as "UI/Glow"; the lookup ignores case here too.
  EXPECT_TRUE(bundle->Contains("ui/glow"));
  EXPECT_FALSE(bundle->Contains("glow2"));
}

TEST_F(AssetBundleTest, UnloadWithObjectsMarksThemAndWithoutKeepsThem) {
  auto texture = bundle->LoadAsset<Texture2D>("common");
  auto converted = bundle->LoadAsset<Sprite>("common");
  // With false, the bundle closes but objects already loaded from it stay valid.
  bundle->Unload(false);
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_FALSE(texture->unloaded());

  std::string error;
  // The name is free again after the unload, so the same bytes can be loaded a second time.
  auto again = AssetBundle::LoadFromMemory(EveryKind(), &error);
  ASSERT_NE(again, nullptr) << error;
  auto fresh = again->LoadAsset<Texture2D>("common");
  EXPECT_NE(fresh, texture);  // a new load builds new objects
  auto sprite = again->LoadAsset<Sprite>("common");
  // With true, the loaded objects are marked as well, including the sprite made from the texture.
  // The first bundle's texture is not affected, as the check below shows.
  again->Unload(true);
  EXPECT_TRUE(fresh->unloaded());
  EXPECT_TRUE(sprite->unloaded());
  EXPECT_FALSE(texture->unloaded());

  LogCapture log;
  // A read from an unloaded bundle gives null and leaves a line in the log; it does not throw.
  EXPECT_EQ(again->LoadAsset("common"), nullptr);
  EXPECT_TRUE(log.Contains("has been unloaded"));
}

TEST_F(AssetBundleTest, ASecondBundleOfTheSameNameIsRefusedWhileTheFirstIsLoaded) {
  std::string error;
  // The name comes from the bundle's data and not from the caller, so loading the same bytes again
  // is enough to clash.
  EXPECT_EQ(AssetBundle::LoadFromMemory(EveryKind(), &error), nullptr);
  EXPECT_NE(error.find("'ui/every.brund3d'"), std::string::npos) << error;
  EXPECT_NE(error.find("already loaded"), std::string::npos) << error;
  EXPECT_EQ(AssetBundle::GetLoaded("ui/every.brund3d"), bundle);

  bundle->Unload(false);
  // An unloaded bundle can no longer be looked up by name, even while this test still holds a
  // pointer to it.
  EXPECT_EQ(AssetBundle::GetLoaded("ui/every.brund3d"), nullptr);
  // Stored in the fixture's member so that TearDown unloads the new bundle.
  bundle = AssetBundle::LoadFromMemory(EveryKind(), &error);
  EXPECT_NE(bundle, nullptr) << error;
}

TEST_F(AssetBundleTest, DroppingALoadedBundleReleasesItsName) {
  // Drops the bundle without calling Unload. This can free the name only if the lookup of loaded
  // bundles does not itself keep them alive.
  bundle.reset();
  std::string error;
  bundle = AssetBundle::LoadFromMemory(EveryKind(), &error);
  EXPECT_NE(bundle, nullptr) << error;
}

}  // namespace
}  // namespace quarle::engine::testing
