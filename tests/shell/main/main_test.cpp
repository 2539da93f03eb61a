/*
 * Builds the start-up component over temporary game and data folders and checks its creation step.
 * That step selects the channel from ch.txt, and only if this succeeds compares the application
 * version with the stored "v" file, deletes the downloaded caches when the application is newer,
 * and writes the new version. Results are read from the data folder, the captured log and static
 * settings. Those statics outlive a player, so the tests reset them between runs.
 */
#include "shell/main/main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "assets/asset_bundle_manager.h"
#include "engine/core/document.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/game_channel.h"
#include "shell/mgr.h"
#include "tests/support/test_support.h"

namespace quarle {
namespace {

namespace fs = std::filesystem;
using quarle::testing::ReadFile;
using quarle::testing::TempDir;

// A game folder with a channel and an application version, and a data folder holding a
// bundle cache and a downloaded platform folder.
class UpgradeResetTest : public ::testing::Test {
 protected:
  // Also called by hand at the start of each table row, to put back caches the row before may have
  // deleted. It does not touch the "v" file.
  void SetUp() override {
    Main::Register();
    game.Write("Resources/ch.txt", "Test002");
    data.Write("BundleCache/abc/__data", "cached");
    data.Write("Android/ABFiles.txt", "list");
    data.Write("keep.txt", "not ours");
  }
  void TearDown() override {
    // The settings and the log switch are static and would otherwise carry over into the next
    // test.
    AppSetting::ResetForTests();
    CLog::SetIsShowLog(true);
  }
  void SetAppVersion(const std::string& version) {
    game.Write("app.json", R"({"version":")" + version + R"("})");
  }
  // True only when both folders are gone; one left over makes it false.
  bool CachesGone() const {
    return !fs::exists(data.Path() / "BundleCache") && !fs::exists(data.Path() / "Android");
  }
  // The creation step runs while the object is built, so no frame is stepped. The player is gone
  // on return; what remains to check is the files, the log and the statics.
  void RunStartup(bool editor = false) {
    engine::Player player({.gameDir = game.Str(), .dataDir = data.Str(), .editor = editor});
    engine::BuildFromDocument(nlohmann::json::parse(R"({"name":"Main","components":[{"type":"Main"}]})"));
  }
  TempDir game, data;
  engine::LogCapture log;
};

TEST_F(UpgradeResetTest, ResetRunsOnlyWhenTheApplicationIsNewerThanTheStoredVersion) {
  struct Row {
    std::optional<std::string> stored;  // nothing: no "v" file
    std::string app;
    bool reset;
  };
  for (const Row& row : std::vector<Row>{{std::nullopt, "1.0.3", true},
                                         {"1.0.3", "1.0.3", false},
                                         {"1.0.4", "1.0.3", false},
                                         {"1.0", "1.0.0", true},
                                         {"  1.0.2\n", "1.0.3", true},
                                         // Read as the managed side reads the file: no mark, any
                                         // white space trimmed; nothing is reset for them.
                                         {"\xEF\xBB\xBF"
                                          "1.0.3",
                                          "1.0.3", false},
                                         {"\u00a01.0.3\u3000", "1.0.3", false},
                                         {"1.0.3.0", "1.0.3", false}}) {
    SCOPED_TRACE(row.stored.value_or("(none)") + " -> " + row.app);
    SetUp();
    // SetUp leaves "v" alone, so the file from the previous row has to go, or the row without a
    // stored version would not be a first run.
    fs::remove(data.Path() / "v");
    if (row.stored) data.Write("v", *row.stored);
    SetAppVersion(row.app);
    RunStartup();
    EXPECT_EQ(CachesGone(), row.reset);
    // Without a reset the file keeps its exact bytes, byte order mark and white space included.
    // The row with nothing stored expects a reset, so the empty optional is never read.
    EXPECT_EQ(ReadFile(data.Path() / "v"), row.reset ? row.app : *row.stored);
    EXPECT_EQ(ReadFile(data.Path() / "keep.txt"), "not ours");
  }
}

TEST_F(UpgradeResetTest, AnUnreadableVersionFileIsLoggedAndTreatedAsAFirstRun) {
  data.Write("v", "not a version");
  SetAppVersion("2.1");
  RunStartup();
  const auto errors = log.Lines(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The pattern asks for some text after the comma, so the cause of the failure has to be in the
  // line.
  EXPECT_TRUE(std::regex_search(errors[0], std::regex(R"(\]: Read version file failed!, .+)"))) << errors[0];
  EXPECT_TRUE(CachesGone());
  EXPECT_EQ(ReadFile(data.Path() / "v"), "2.1");
  EXPECT_TRUE(log.Contains("Delete hotfix directory..."));
}

TEST_F(UpgradeResetTest, StartupLineNamesReleaseFlagAndServerAndTheObjectSurvivesSceneLoads) {
  SetAppVersion("1.0.0");
  // Built here and not through RunStartup, because the player must still be alive for the scene
  // load below.
  engine::Player player({.gameDir = game.Str(), .dataDir = data.Str()});
  engine::BuildFromDocument(nlohmann::json::parse(R"({"name":"Main","components":[{"type":"Main"}]})"));
  EXPECT_TRUE(log.Contains("<color=#FF8000>[SYS:]"));
  EXPECT_TRUE(log.Contains(
      "]: 是否为发布版:True   反射调用未绑定方法:True HTTPServer:http://127.0.0.1:8090/</color>"));
  EXPECT_TRUE(AppSetting::IsRelease) << "a player build is a release";
  EXPECT_TRUE(AssetBundleManager::LoadAssetFromAssetBundle()) << "player builds load from bundles";
  ASSERT_NE(Main::I, nullptr);
  // The new scene has no objects, so Main can be found afterwards only if it is kept across scene
  // loads.
  player.scene().Load(nlohmann::json::parse(R"({"objects":[]})"));
  EXPECT_NE(engine::GameObject::Find("Main"), nullptr);
}

TEST_F(UpgradeResetTest, EditorModeTakesTheComponentsValues) {
  SetAppVersion("1.0.0");
  engine::Player player({.gameDir = game.Str(), .dataDir = data.Str(), .editor = true});
  // The field values differ from what a player build ends up with: there IsRelease and bundle
  // loading are true whatever the component says.
  engine::BuildFromDocument(nlohmann::json::parse(R"({"name":"Main","components":[{"type":"Main","fields":
      {"ReleaseTest":false,"ILRNotABTest":true,"EditorVerCheck":true,"LoadAssetFromAssetBundle":false}}]})"));
  EXPECT_FALSE(AppSetting::IsRelease);
  EXPECT_TRUE(AppSetting::ILRNotABTest);
  EXPECT_TRUE(AppSetting::EditorVerCheckt);
  EXPECT_FALSE(Main::bundleFlag);
  EXPECT_FALSE(AssetBundleManager::LoadAssetFromAssetBundle()) << "handed to the bundle loader";
  EXPECT_TRUE(log.Contains("是否为发布版:False"));
}

TEST_F(UpgradeResetTest, AChannelThatCannotBeSelectedStopsTheCreationStep) {
  // Without the file the channel name falls back to UNKNOWN, which matches no preset.
  fs::remove(game.Path() / "Resources/ch.txt");
  // No "v" is stored, so this version would cause a reset if the creation step got that far; the
  // missing file at the end proves it did not.
  SetAppVersion("9.0");
  RunStartup();
  EXPECT_TRUE(log.Contains("Specified channel name not found: UNKNOWN"));
  EXPECT_FALSE(log.Contains("HTTPServer:"));
  EXPECT_FALSE(fs::exists(data.Path() / "v")) << "the reset did not run";
  EXPECT_FALSE(CachesGone());
}

TEST_F(UpgradeResetTest, WithoutAChannelTheStartGoesNoFurtherAndNothingIsSent) {
  // A "ch" naming no preset, an empty one, none at all, and a development server override
  // refused for a production channel: each ends the creation step, and the frames after it
  // start nothing (no managers, no version request, no device id sent anywhere).
  struct Case {
    // No value means no ch.txt at all, which differs from an empty file: the first reports
    // UNKNOWN, the second an empty name.
    std::optional<std::string> ch;
    std::string override;
    std::string error;
  };
  const Case cases[] = {
      {"taptap", "", "Specified channel name not found: taptap"},
      {"", "", "Specified channel name not found: "},
      {std::nullopt, "", "Specified channel name not found: UNKNOWN"},
      {"Taptap", "http://127.0.0.1:9/", "talks to its version server over https only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch.value_or("(no ch)") + " " + c.override);
    SetUp();
    // Drops the server override of the previous row.
    AppSetting::ResetForTests();
    // A channel chosen by an earlier start must not stand in for the missing one.
    AppSetting::channel = std::make_shared<GameChannel>(GameChannel::Test001());
    if (!c.override.empty()) AppSetting::OverrideHttpServer(c.override);
    // SetUp has just written a valid channel, which must not remain in the row without a file.
    fs::remove(game.Path() / "Resources/ch.txt");
    if (c.ch) game.Write("Resources/ch.txt", *c.ch);
    SetAppVersion("1.0.0");
    // One capture serves the whole table, so an earlier row's error could otherwise satisfy this
    // row's check.
    log.Clear();
    {
      engine::Player player({.gameDir = game.Str(), .dataDir = data.Str()});
      engine::BuildFromDocument(nlohmann::json::parse(R"({"name":"Main","components":[{"type":"Main"}]})"));
      // Work that a successful creation step leaves to later frames gets its chance to start here,
      // so the absences checked below mean something.
      for (int frame = 0; frame < 5; ++frame) player.Step(1.0f / 30);
      EXPECT_TRUE(log.Contains(c.error));
      // The preset assigned before the start must have been cleared, not merely left unused.
      EXPECT_EQ(AppSetting::channel, nullptr);
      EXPECT_EQ(Mgr::VersionCheck, nullptr) << "the managers were made";
      EXPECT_FALSE(log.Contains("Start version check..."));
      EXPECT_FALSE(log.Contains("VersionUrl:"));
    }
    // Runs after the inner block has destroyed the player, so the next row starts with empty
    // manager slots.
    Mgr::ResetForTests();
  }
}

}  // namespace
}  // namespace quarle
