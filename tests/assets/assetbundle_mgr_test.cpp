// The asset front on real bundles: templates, text assets (the hot-fix assembly's way),
// materials and textures, and the names it asks the loader for.

#include "engine/bundle/png_codec.h"
#include "engine/core/game_object.h"
#include "tests/assets/bundle_loader_fixture.h"

namespace quarle::testing {
namespace {

using engine::AssetType;

// A flat picture of w by h pixels, four bytes each, encoded and returned as a string, the form in
// which the packed bundles take their content.
std::string Png(int w, int h) {
  engine::PngImage image;
  image.width = w;
  image.height = h;
  image.rgba.assign(static_cast<std::size_t>(w * h * 4), 200);
  const auto bytes = engine::PngCodec::Encode(image);
  return std::string(bytes.begin(), bytes.end());
}

// The length is given because the bytes hold zeros: built from the pointer alone, the string would
// end after three bytes and the round trip would prove nothing past them.
const std::string kAssembly("MZ\x90\0\x03\0\0\0PE", 10);

// Packs five bundles without dependencies, so each count follows from the loads of that bundle
// alone.
class FrontTest : public BundleLoaderTest {
 protected:
  void SetUp() override {
    BundleLoaderTest::SetUp();
    Pack({{"ui/uiroot.template.brund3d", {Template("UIRoot")}, {}},
          {"ui/login/loginui.template.brund3d", {Template("LoginUI")}, {}},
          {"data/hotfix/hotfix_quarle.bytes.brund3d", {Text("HotFix_Quarle", kAssembly)}, {}},
          {"materials/fx/glow.mat.brund3d",
           {{"Glow", AssetType::Material, R"({"shader":"UI/Default","floats":{"_Cutoff":0.25}})"}},
           {}},
          {"textures/bg/sky.png.brund3d", {{"Sky", AssetType::Texture2D, Png(4, 2)}}, {}}});
    InitializeFront();
  }
};

TEST_F(FrontTest, ATemplateIsCopiedOneFrameAfterItWasReadAndKeepsItsBundleCounted) {
  const std::string bundle = "ui/uiroot.template.brund3d";
  auto copy = Run([&] { return front->LoadTemplate("UI/UIRoot", "UIRoot"); });
  // Reads the same bundle without copying: its end marks the frame in which the template was read.
  // The front adds ".template" for LoadTemplate, so here it is written out.
  auto plain =
      Run([&] { return front->LoadAsset<engine::GameObjectTemplate>("UI/UIRoot.template", "UIRoot"); });
  ASSERT_TRUE(StepUntil([&] { return plain->ended(); }));
  ASSERT_TRUE(plain->value && *plain->value);
  EXPECT_FALSE(copy->ended()) << "the copy waits one more frame";
  Frame();
  ASSERT_TRUE(copy->done) << copy->error;
  engine::GameObject* root = *copy->value;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "UIRoot(Clone)");
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_NE(root->transform()->Find("Body"), nullptr);
  // One reference per load; the copy does not give its own back, so an unload is due for it.
  EXPECT_EQ(Count(bundle), 2);

  front->UnloadTemplateAssetBundle("UI/UIRoot", false, false);
  EXPECT_EQ(Count(bundle), 1);

  // No asset name: the last element of the path.
  auto login = Run([&] { return front->LoadTemplate("UI/Login/LoginUI", ""); });
  ASSERT_TRUE(StepUntil([&] { return login->ended(); }));
  ASSERT_TRUE(login->done) << login->error;
  EXPECT_EQ((*login->value)->name(), "LoginUI(Clone)");
}

TEST_F(FrontTest, TheHotFixAssemblyLoadsAsATextAssetWithItsBytes) {
  auto typed = Run([&] {
    return front->LoadAsset<engine::TextAsset>("Data/HotFix/HotFix_Quarle.bytes", "HotFix_Quarle");
  });
  auto byType = Run([&] {
    return front->LoadAsset("Data/HotFix/HotFix_Quarle.bytes", "HotFix_Quarle", AssetType::TextAsset);
  });
  ASSERT_TRUE(StepUntil([&] { return typed->ended() && byType->ended(); }));
  ASSERT_TRUE(typed->value && *typed->value);
  EXPECT_EQ((*typed->value)->text(), kAssembly);
  // The call by run-time type must hand out the very object of the typed call, not a second
  // reading of the same bytes.
  EXPECT_EQ(*byType->value, *typed->value);
  EXPECT_EQ(Count("data/hotfix/hotfix_quarle.bytes.brund3d"), 2);
}

// LoadMaterial and LoadTexture put their folder and suffix around the path: "Fx/Glow" becomes
// "materials/fx/glow.mat.brund3d", and the asset is asked for as "Glow".
TEST_F(FrontTest, MaterialsAndTexturesLoadFromTheirFoldersByTheLastPathElement) {
  auto material = Run([&] { return front->LoadMaterial("Fx/Glow"); });
  auto texture = Run([&] { return front->LoadTexture("Bg/Sky"); });
  ASSERT_TRUE(StepUntil([&] { return material->ended() && texture->ended(); }));
  ASSERT_TRUE(material->value && *material->value);
  EXPECT_EQ((*material->value)->name(), "Glow");
  // 0.25 has an exact float form, so an exact comparison holds.
  EXPECT_EQ((*material->value)->floats.at("_Cutoff"), 0.25f);
  ASSERT_TRUE(texture->value && *texture->value);
  EXPECT_EQ((*texture->value)->width, 4);
  EXPECT_EQ(Count("materials/fx/glow.mat.brund3d"), 1);
  EXPECT_EQ(Count("textures/bg/sky.png.brund3d"), 1);
}

TEST_F(FrontTest, ASuffixGivenByTheCallerIsDoubledOnLoadButNotOnUnload) {
  auto load = Run([&] {
    return front->LoadAsset<engine::TextAsset>("Data/HotFix/HotFix_Quarle.bytes.brund3d", "HotFix_Quarle");
  });
  EXPECT_EQ(AssetBundleManager::loadedAssetBundles,
            std::vector<std::string>{"data/hotfix/hotfix_quarle.bytes.brund3d.brund3d"});
  ASSERT_TRUE(StepUntil([&] { return load->ended(); }));
  // A missing bundle ends the load with a null asset in its value, so waiting code is released.
  EXPECT_EQ(*load->value, nullptr) << "no such bundle";

  auto good = Run([&] {
    return front->LoadAsset<engine::TextAsset>("Data/HotFix/HotFix_Quarle.bytes", "HotFix_Quarle");
  });
  ASSERT_TRUE(StepUntil([&] { return good->ended(); }));
  // The load above left a count of 1 under the single suffix. The unload must find that key; a
  // doubled suffix here would leave the bundle loaded.
  front->UnloadAssetBundle("Data/HotFix/HotFix_Quarle.bytes.brund3d", false, false);
  EXPECT_FALSE(Count("data/hotfix/hotfix_quarle.bytes.brund3d").has_value());
}

}  // namespace
}  // namespace quarle::testing
