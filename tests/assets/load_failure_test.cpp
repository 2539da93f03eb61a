// Loads that can never succeed: each ends, with the loader's and the front's error lines,
// and leaves nothing waiting and no operation behind.

#include <algorithm>
#include <filesystem>

#include "engine/bundle/bundle_writer.h"
#include "engine/core/game_object.h"
#include "engine/io/file_io.h"
#include "shell/app_setting.h"
#include "tests/assets/bundle_loader_fixture.h"

namespace quarle::testing {
namespace {

using engine::LogType;
using engine::TextAsset;

const std::string kGood = "ui/good.brund3d";
const std::string kBad = "ui/bad.brund3d";
// This bundle stays sound on disk in these tests; only the dependency it names gets damaged.
const std::string kNeedsBad = "ui/needsbad.brund3d";
const std::string kNoManifest = AssetBundleManager::kNoManifestError;

// Starts each test with three sound bundles on disk but leaves the front uninitialised, so that a
// test can damage files or change settings first.
class LoadFailureTest : public BundleLoaderTest {
 protected:
  void SetUp() override {
    BundleLoaderTest::SetUp();
    Pack({{kGood, {Text("good", "g")}, {}},
          {kBad, {Text("bad", "b")}, {}},
          {kNeedsBad, {Text("needs", "n")}, {kBad}}});
  }
  void Corrupt(const std::string& name, const std::string& bytes) {
    // Only the bundle file changes: the manifest keeps the hash of the sound bytes.
    engine::FileIO::WriteAtomic(PathOf(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  std::string Truncated(const std::string& name) {
    const std::string bytes = ReadFile(PathOf(name));
    // The first half keeps the real start of the bundle and loses its end, unlike the plain text
    // that other cases write.
    return bytes.substr(0, bytes.size() / 2);
  }
  // Loads `path` / `asset` and checks that it ends with no asset.
  void ExpectNoAsset(const std::string& path, const std::string& asset) {
    auto load = Run([&] { return front->LoadAsset<TextAsset>(path, asset); });
    ASSERT_TRUE(StepUntil([&] { return load->ended(); }));
    // A load that finds no asset still completes as a task; the failure shows as a null value.
    ASSERT_TRUE(load->done) << load->error;
    EXPECT_EQ(*load->value, nullptr);
    Frame();  // the loader's next frame step drops the ended operation
    EXPECT_TRUE(AssetBundleManager::m_InProgressOperations.empty()) << "no operation left behind";
  }
  // The error lines, without the time stamps of the framework logger.
  std::vector<std::string> Errors() const {
    std::vector<std::string> lines;
    for (std::string line : log.Lines(LogType::Error)) {
      // The prefix is cut only from lines that start with "[" and contain "]: ", whose length is
      // the 3 below. "[stamp]: text" becomes "text", and lines logged without a stamp pass
      // unchanged.
      if (line.rfind("[", 0) == 0 && line.find("]: ") != std::string::npos)
        line = line.substr(line.find("]: ") + 3);
      lines.push_back(line);
    }
    return lines;
  }
};

// One way for a load to fail. An empty damage leaves the files as packed, and each entry of errors
// is compared as a prefix, so the variable tail of a message need not be spelled out.
struct FailureCase {
  const char* what;
  std::function<void()> damage;
  std::string path, asset;
  std::vector<std::string> errors;  // in order
};

TEST_F(LoadFailureTest, EveryLoadThatCannotSucceedEndsWithItsErrorLines) {
  const std::string missingUrl = BaseUrl() + kBad;
  // A failed download gives three lines: the request's, the loader's and the front's. An asset
  // missing from a sound bundle gives the front's line alone. With a failed dependency the first
  // two lines concern kBad, while the last names kNeedsBad, the bundle that was asked for.
  const std::vector<FailureCase> cases = {
      {"missing bundle file",
       [this] { std::filesystem::remove(PathOf(kBad)); },
       "UI/Bad",
       "bad",
       {"Get AssetBundle failed: , ConnectionError, ", kBad + " is not a valid asset bundle.",
        "加载资源失败:" + kBad + "  AssName:bad"}},
      {"not a bundle",
       [this] { Corrupt(kBad, "this is no zip archive"); },
       "UI/Bad",
       "bad",
       {"Get AssetBundle failed: , DataProcessingError, ", kBad + " is not a valid asset bundle.",
        "加载资源失败:" + kBad + "  AssName:bad"}},
      {"truncated bundle",
       [this] { Corrupt(kBad, Truncated(kBad)); },
       "UI/Bad",
       "bad",
       {"Get AssetBundle failed: , DataProcessingError, ", kBad + " is not a valid asset bundle.",
        "加载资源失败:" + kBad + "  AssName:bad"}},
      {"missing asset", nullptr, "UI/Good", "Nope", {"加载资源失败:" + kGood + "  AssName:Nope"}},
      {"failed dependency",
       [this] { Corrupt(kBad, "garbage"); },
       "UI/NeedsBad",
       "needs",
       {"Get AssetBundle failed: , DataProcessingError, ", kBad + " is not a valid asset bundle.",
        "加载资源失败:" + kNeedsBad + "  AssName:needs"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so each case first tears that down and then packs
    // sound bundles again. The damage must follow SetUp, which would overwrite it, and precede
    // InitializeFront and the load.
    TearDown();
    SetUp();
    if (c.damage) c.damage();
    InitializeFront();
    // Drops what the initialisation logged, so that only the lines of the load itself are counted.
    log.Clear();
    ExpectNoAsset(c.path, c.asset);
    const std::vector<std::string> errors = Errors();
    // The sizes must match before the loop below, which uses one index for both lists.
    ASSERT_EQ(errors.size(), c.errors.size()) << ::testing::PrintToString(errors);
    for (std::size_t i = 0; i < errors.size(); ++i)
      EXPECT_EQ(errors[i].substr(0, c.errors[i].size()), c.errors[i]) << errors[i];
    // Three expected lines mark the cases with a failed download. The URL is that of kBad even
    // where kNeedsBad was requested.
    if (c.errors.size() == 3) {
      EXPECT_NE(errors[0].find(missingUrl), std::string::npos) << "the URL is named";
    }
  }
}

TEST_F(LoadFailureTest, AFailedBundleStaysFailedWithoutNewDownloadsOrReferences) {
  Corrupt(kBad, "garbage");
  InitializeFront();
  ExpectNoAsset("UI/NeedsBad", "needs");
  EXPECT_EQ(Count(kNeedsBad), 1) << "the requester itself loaded";
  log.Clear();
  // Both loads meet the failure stored in the first round: one through the dependency, one
  // directly. That gives two of each line below and no new request. kNeedsBad is already loaded,
  // so its count just rises from 1 to 2.
  ExpectNoAsset("UI/NeedsBad", "needs");
  ExpectNoAsset("UI/Bad", "bad");
  EXPECT_EQ(log.Count("Get AssetBundle failed: "), 0) << "no second download";
  EXPECT_EQ(log.Count(kBad + " is not a valid asset bundle."), 2);
  EXPECT_EQ(log.Count("加载资源失败:"), 2);
  EXPECT_EQ(Count(kNeedsBad), 2);
  // Three requests have touched kBad by now, and it must still be listed just once.
  EXPECT_EQ(std::count(AssetBundleManager::loadedAssetBundles.begin(),
                       AssetBundleManager::loadedAssetBundles.end(), kBad),
            1);
}

TEST_F(LoadFailureTest, WithoutBundlesInUseLoadsEndAtOnceWithTheInitializeError) {
  AssetBundleManager::loadAssetFromAssetBundle = false;
  auto init = Run([&] { return front->Initialize(); });
  // No frame has been stepped yet: the task ends inside Run.
  EXPECT_TRUE(init->done) << "no manifest to wait for";
  EXPECT_NE(engine::GameObject::Find("AssetBundleManager"), nullptr);
  EXPECT_TRUE(engine::GameObject::Find("AssetBundleManager")->persistent());
  EXPECT_EQ(AssetBundleManager::m_AssetBundleManifest, nullptr);
  log.Clear();
  ExpectNoAsset("UI/Good", "good");
  // The missing manifest is reported twice for a single load, before the front's own line.
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{kNoManifest, kNoManifest, "加载资源失败:" + kGood + "  AssName:good"}));
  EXPECT_TRUE(AssetBundleManager::m_DownloadingWWWs.empty()) << "nothing requested";
}

TEST_F(LoadFailureTest, AManifestThatCannotBeHadFailsTheInitialisation) {
  // In the first case the file itself is missing; in the second a readable bundle arrives without
  // the manifest asset in it.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"missing manifest bundle", [&] { std::filesystem::remove(PathOf("Android")); }},
      {"manifest bundle without the manifest", [&] {
         engine::BundleWriter writer("Android");
         writer.Add("Other", engine::AssetType::TextAsset, {'x'});
         engine::FileIO::WriteAtomic(PathOf("Android"), writer.Write());
       }}};
  for (const auto& [what, damage] : cases) {
    SCOPED_TRACE(what);
    TearDown();
    SetUp();
    damage();
    // InitializeFront asserts success, so its two settings are repeated here and the failing task
    // is run by hand.
    AssetBundleManager::loadAssetFromAssetBundle = true;
    AppSetting::IsRelease = true;
    auto init = Run([&] { return front->Initialize(); });
    ASSERT_TRUE(StepUntil([&] { return init->ended(); }));
    // Ended but not done: a missing manifest fails the task itself, whereas a missing asset only
    // yields null.
    EXPECT_FALSE(init->done);
    EXPECT_NE(init->error, "");
    EXPECT_TRUE(log.Contains("加载资源失败:Android  AssName:AssetBundleManifest"));
    EXPECT_TRUE(AssetBundleManager::m_InProgressOperations.empty());
    log.Clear();
    // Loads after the failed initialisation must end too, with the manifest error, instead of
    // waiting for a manifest that will not come.
    ExpectNoAsset("UI/Good", "good");
    EXPECT_TRUE(log.Contains(kNoManifest));
  }
}

TEST_F(LoadFailureTest, TemplatesThatCannotBeHadAndRemovedLoadsFailTheirTasks) {
  InitializeFront();
  // The empty asset name falls back to the last element of the path, which is why the log line
  // below says "Good". Pack wrote ui/good.brund3d but no template bundle of that name.
  auto tpl = Run([&] { return front->LoadTemplate("UI/Good", ""); });
  auto scene = Run([&] { return front->LoadScene("Main", false, nullptr); });
  auto atlas = Run([&] { return front->LoadSpriteAtlas("UIAtlas/common", true); });
  // Like the scene load, this fails within Run, so both errors can be read before any frame.
  EXPECT_EQ(scene->error, "Removed");
  EXPECT_EQ(atlas->error, "不再使用，请使用 LoadHelper.LoadSpriteAtlas(...) 替找。");
  ASSERT_TRUE(StepUntil([&] { return tpl->ended(); }));
  EXPECT_EQ(tpl->error, "The Object you want to instantiate is null.");
  EXPECT_TRUE(log.Contains("加载资源失败:ui/good.template.brund3d  AssName:Good"));
}

}  // namespace
}  // namespace quarle::testing
