// Every kind of asset a bundle holds, loaded by hot-fix code through the asset front from real
// bundles, in both execution engines; and the sprite atlases a SpriteAtlasList holds.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "assets/res_util.h"
#include "assets/sprite_atlas_list.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/png_codec.h"
#include "engine/core/game_object.h"
#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"
#include "hotfix/hot_fix_tasks.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::AssetType;
using engine::ClrValue;

// Packs tiny hand-made assets into real bundles, lets hot-fix code load them through the asset
// front, and compares one line of text per loading method with the expected one. ArtBundles is
// handed to the host set-up and fills the folder and the manifest through Write. Each case then
// goes through Outcome, which runs AwaitText as a root task and steps until it stops. The cases
// share one host and one log, so the checks after the loop read what the cases left behind.
const char* kCases = "HotFix_Quarle.AssetCases";

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> Png(int width, int height) {
  engine::PngImage image;
  image.width = width;
  image.height = height;
  // Four bytes a pixel, so a 2 × 2 image holds 16; all are 200, alpha included, because the cases
  // look at sizes and not at colours.
  image.rgba.assign(static_cast<std::size_t>(width * height * 4), 200);
  return engine::PngCodec::Encode(image);
}

// 16-bit mono PCM: 800 samples at 8000 Hz, a tenth of a second.
std::vector<std::uint8_t> Wav() {
  // 800 samples of two bytes are 1600 bytes of data, and 800 / 8000 is the 0.10 the Clip case
  // expects.
  const std::uint32_t samples = 800, rate = 8000, data = samples * 2;
  std::vector<std::uint8_t> wav;
  // Copies exactly four characters, which is why the tag "fmt " needs its trailing space.
  auto text = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
  // Lowest byte first, as RIFF wants: 8000 (0x1F40) is written as 40 1F 00 00.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    for (int i = 0; i < 2; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  text("RIFF");
  // This size counts what follows the field: 36 bytes of headers and 1600 of data, 1636 in a file
  // of 1644.
  u32(36 + data);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes a second: 8000 samples of two bytes are 16000. The block size and the bits per sample
  // written next must agree with it.
  u32(rate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(data);
  wav.resize(wav.size() + data, 0);
  return wav;
}

void Write(const std::filesystem::path& folder, engine::BundleWriter& writer, const std::string& bundle,
           std::vector<engine::ManifestBundle>& manifest) {
  // The manifest's MD5 is taken from the same packed bytes that go to disk, so the two agree.
  const std::vector<std::uint8_t> packed = writer.Write();
  engine::FileIO::WriteAtomic(folder / bundle, packed);
  manifest.push_back({bundle, engine::Md5::ToHex(engine::Md5::Of(packed)), {}});
}

void ArtBundles(const std::filesystem::path& folder, std::vector<engine::ManifestBundle>& manifest) {
  engine::BundleWriter art("art/all.brund3d");
  art.Add("tex", AssetType::Texture2D, Png(2, 2));
  // The sprite names its texture by the asset name in this bundle, and its 50 pixels per unit
  // return in "spr on tex 50".
  art.Add("spr", AssetType::Sprite, Bytes(R"({"texture": "tex", "pixelsPerUnit": 50})"));
  art.Add("atlas", AssetType::SpriteAtlas, Bytes(R"({"sprites": ["spr"]})"));
  art.Add("beep", AssetType::AudioClip, Wav());
  art.Add("face", AssetType::Font, Bytes("not drawn with"));
  art.Add("UIDefault", AssetType::Shader, Bytes(""));
  // The asset name and the name in the JSON differ in case; the Template case expects the asset's,
  // "prefab", and counts the two children.
  art.Add("prefab", AssetType::GameObject,
          Bytes(R"({"name": "Prefab", "children": [{"name": "A"}, {"name": "B"}]})"));
  art.Add("note", AssetType::TextAsset, Bytes("hello"));
  Write(folder, art, "art/all.brund3d", manifest);
  engine::BundleWriter glow("materials/ui/glow.mat.brund3d");
  glow.Add("UIDefault", AssetType::Shader, Bytes(""));
  glow.Add("Glow", AssetType::Material, Bytes(R"({"shader": "UIDefault", "floats": {"_Cutoff": 0.5}})"));
  Write(folder, glow, "materials/ui/glow.mat.brund3d", manifest);
  engine::BundleWriter coin("textures/icons/coin.png.brund3d");
  coin.Add("Coin", AssetType::Texture2D, Png(4, 2));
  Write(folder, coin, "textures/icons/coin.png.brund3d", manifest);
}

// Both parameters are taken by value, so the coroutine owns them across the await.
CTask<void> AwaitText(std::string method, std::shared_ptr<std::string> result) {
  const ClrValue task = Mgr::ILR->Invoke(kCases, method);
  const ClrValue value = co_await HotFixTasks::ValueTaskOf(task.AsObject());
  *result = value.IsNull() ? "null" : value.AsObject().ToString();
}

class HotFixAssetKinds : public HotFixTest, public ::testing::WithParamInterface<engine::ClrExecution> {
 protected:
  void SetUp() override {
    HotFixTest::SetUp();
    HostSetup setup;
    setup.source = AssemblySource::Bundle;
    setup.execution = GetParam();
    setup.moreBundles = ArtBundles;
    if (!Prepare(setup)) GTEST_SKIP() << "the runtime already runs with other options";
    ASSERT_EQ(Initialize(), "");
  }

  // A failure comes back with "error: " in front. The NotAnAsset case expects its message without
  // that prefix, so there the hot-fix method itself returns the message as its result.
  std::string Outcome(const std::string& method) {
    auto result = std::make_shared<std::string>();
    bool stopped = false;
    std::string error;
    Mgr::Task->Run(AwaitText(method, result), [&](std::exception_ptr e) {
      stopped = true;
      if (e) error = ErrorOf(e);
    });
    EXPECT_TRUE(StepUntil([&] { return stopped; }, 30));
    return error.empty() ? *result : "error: " + error;
  }
};

TEST_P(HotFixAssetKinds, EveryKindLoadsAsItsOwnClass) {
  // The results are strings and not literals because the Paths case is put together from ResUtil
  // at run time.
  const struct {
    const char* method;
    std::string result;
  } cases[] = {
      {"Texture", "tex 2x2"},
      {"SpriteOfItsOwn", "spr on tex 50"},
      {"SpriteOfATexture", "tex on tex"},
      {"Atlas", "atlas 1 spr True"},
      {"Clip", "beep 1 8000 0.10"},
      {"FontAndShader", "face UIDefault"},
      {"Template", "prefab prefab(Clone) 2"},
      {"AnyKind", "SpriteAtlas True"},
      {"Text", "note hello"},
      {"Missing", "True"},
      {"NotAnAsset", "LoadAsset<Random>: Random is not a kind of asset a bundle holds"},
      {"MaterialAndTexture", "Glow UIDefault 0.5 False 2 Coin 4x2"},
      {"AtlasList", "0 2 atlas atlas"},
      {"Paths", ResUtil::GetRelativePath() + "|" + ResUtil::GetLuaPath()},
      {"Unloaded", "True"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(Outcome(c.method), c.result);
  }
  // Counted over all cases: only the Missing case may write this line, and only once.
  EXPECT_EQ(log.Count("加载资源失败:art/all.brund3d  AssName:missing"), 1);
  const engine::GameObject* holder = engine::GameObject::Find("Atlases");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetComponent<SpriteAtlasList>()->AtlasList.size(), 2u) << "the null atlas is left out";
}

INSTANTIATE_TEST_SUITE_P(Engines, HotFixAssetKinds, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
