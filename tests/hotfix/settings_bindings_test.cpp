// AppSetting, GameChannel and the manager registry from hot-fix code, in both execution
// engines: every read sees the framework's current value and every write reaches the
// framework, the selected channel is one object for both sides, and the presets and the
// version reply record are the framework's.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/assetbundle_mgr.h"
#include "assets/pool_mgr.h"
#include "assets/ui_mgr.h"
#include "engine/clr/clr_runtime.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/game_channel.h"
#include "shell/game_config.h"
#include "shell/log.h"
#include "shell/main_thread_mgr.h"
#include "shell/mgr.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "update/version_check_mgr.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;

const char* kCases = "HotFix_Quarle.SettingsCases";

std::string Bools(std::initializer_list<bool> values) {
  std::string text;
  for (bool value : values) text += value ? "True" : "False";
  return text;
}

std::string Joined(const std::vector<std::string>& items, const char* separator = ",") {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}

// A channel as SettingsCases describes one.
std::string Describe(GameChannel channel) {
  std::vector<std::string> pairs;
  if (channel.addition)
    for (const auto& [key, value] : *channel.addition) pairs.push_back(key + "=" + value);
  return channel.name + "|" + SourceName(channel.source) + "|" + channel.mode + "|" +
         channel.bundleIdentifier.value_or("-") + "|" + channel.serverUrl() + "|" +
         (channel.addition ? Joined(pairs) : "-") + "|" +
         (channel.defineSymbols ? Joined(*channel.defineSymbols) : "-") + "|" +
         Bools({channel.isProduction(), channel.isGoogle(), channel.isTaptap(), channel.isEnabled64Bit()});
}

class HotFixSettings : public HotFixEngineTest {
 protected:
  void TearDown() override {
    Mgr::VersionCheck = nullptr;
    Mgr::MainThread = nullptr;
    HotFixEngineTest::TearDown();
  }
};

TEST_P(HotFixSettings, FlagsAreFieldsOfTheFrameworksValuesBothWays) {
  const struct {
    const char* name;
    SharedField<bool>& flag;
  } cases[] = {
      {"IsRelease", AppSetting::IsRelease},
      {"IsVersionCheck", AppSetting::IsVersionCheck},
      {"LoaddelayTest", AppSetting::LoaddelayTest},
      {"ILRNotABTest", AppSetting::ILRNotABTest},
      {"EditorVerCheckt", AppSetting::EditorVerCheckt},
      {"IsOnekeyLogin", AppSetting::IsOnekeyLogin},
      {"IsForcedUpdate", AppSetting::IsForcedUpdate},
      {"IsAPPDownLoad", AppSetting::IsAPPDownLoad},
      {"IsEncryptHotFix", AppSetting::IsEncryptHotFix},
      {"IsCDN", AppSetting::IsCDN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(kCases, "FieldType", {c.name}), "Boolean");
    for (const bool value : {true, false}) {
      c.flag = value;  // as the start-up or the version reply sets it
      EXPECT_EQ(Text(kCases, "Flag", {c.name}), value ? "True" : "False");
      Call(kCases, "SetFlag", {c.name, !value});
      EXPECT_EQ(static_cast<bool>(c.flag), !value) << "the hot-fix code's write reaches the framework";
    }
  }
  // The login address the version reply gives, and the one the hot-fix code sets.
  AppSetting::HTTPLoginURL = "https://reply.example/login";
  EXPECT_EQ(Text(kCases, "FieldType", {"HTTPLoginURL"}), "String");
  EXPECT_EQ(Text(kCases, "Flag", {"HTTPLoginURL"}), "https://reply.example/login");
  EXPECT_EQ(Text(kCases, "SetLogin", {"https://登录.example/"}), "");
  EXPECT_EQ(AppSetting::HTTPLoginURL, "https://登录.example/");
  EXPECT_EQ(Text(kCases, "SetLogin", {nullptr}), "") << "null reads as no address";
  EXPECT_EQ(AppSetting::HTTPLoginURL, "");
  // The numbers, and a field passed by reference.
  AppSetting::ServState = 4;
  EXPECT_EQ(Text(kCases, "Numbers", {7}), "0 4 Int32 | 7 5");
  EXPECT_EQ(AppSetting::ApkState, 7);
  EXPECT_EQ(AppSetting::ServState, 5);
}

TEST_P(HotFixSettings, TheLoggersSwitchesAreFieldsOfTheFrameworksValues) {
  CLog::SetIsShowLog(true);
  Log::SetLevel(Log::Level::DEBUG);
  EXPECT_EQ(Text(kCases, "LogSwitches", {false, 3}), "True DEBUG Boolean");
  EXPECT_FALSE(CLog::IsDebug());
  EXPECT_EQ(Log::GetLevel(), Log::Level::ERROR);
  log.Clear();
  CLog::Log({"hidden"});
  Log::Warn({"hidden too"});
  Log::Error({"shown"});
  EXPECT_FALSE(log.Contains("hidden"));
  EXPECT_TRUE(log.Contains("shown"));
}

TEST_P(HotFixSettings, FoldersAndURLsAreTheFrameworks) {
  const std::map<std::string, std::string> cases = {
      {"ILRCodeDir", AppSetting::ILRCodeDir()},
      {"ExportResBaseDir", AppSetting::ExportResBaseDir()},
      {"PersistentDataPath", AppSetting::PersistentDataPath()},
      {"PersistentDataURL", "file:///" + AppSetting::PersistentDataPath()},
      {"StreamingAssetsPath", AppSetting::StreamingAssetsPath()},
      {"StreamingAssetsURL", AppSetting::StreamingAssetsPath()},
      {"StreamingAssetsDir", AppSetting::StreamingAssetsDir()},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(Text(kCases, "Text", {name}), expected) << name;
  EXPECT_TRUE(AppSetting::ILRCodeDir().ends_with("/Product/ILR/"));
}

// A new hot-fix load runs in a new domain with fields of its own: the values go with it.
TEST_P(HotFixSettings, AReloadedAssemblyFindsTheValuesTheLastOneLeft) {
  Call(kCases, "SetFlag", {"IsCDN", true});
  EXPECT_EQ(Text(kCases, "Numbers", {9}).substr(0, 4), "0 0 ");
  ASSERT_EQ(Initialize(), "");
  EXPECT_EQ(Text(kCases, "Flag", {"IsCDN"}), "True");
  EXPECT_EQ(Text(kCases, "Flag", {"ApkState"}), "9");
  EXPECT_EQ(Text(kCases, "Flag", {"ServState"}), "1");
  AppSetting::ApkState = 10;
  EXPECT_EQ(Text(kCases, "Flag", {"ApkState"}), "10");
}

TEST_P(HotFixSettings, TheFolderListIsACopyOfTheFrameworksList) {
  EXPECT_EQ(Text(kCases, "Folders"), "ui,textures,font,effect,sound | ui2");
  EXPECT_EQ(AppSetting::CopyAssetBundlesDirs.front(), "ui") << "the game code changed its own copy";
}

TEST_P(HotFixSettings, EveryPresetIsTheFrameworksAndEachReadIsANewObject) {
  for (const std::string& name : GameChannel::PresetNames()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Text(kCases, "Preset", {name}), Describe(*GameChannel::Preset(name)));
  }
  const GameChannel mini = GameChannel::WXMiniGame();
  EXPECT_EQ(Text(kCases, "CDN", {"WXMiniGame", "1.2.3", "cdnUrl"}),
            mini.GetCDNUrl("1.2.3") + " [" + mini.GetValue("cdnUrl") + "]");
  EXPECT_NE(mini.GetCDNUrl("1.2.3").find("1.2.3"), std::string::npos);
  EXPECT_EQ(Text(kCases, "CDN", {"Taptap", "1.2.3", "cdnUrl"}), " []");
  EXPECT_EQ(Text(kCases, "Unknown", {"Nope"}), "Specified channel name not found: Nope");
}

TEST_P(HotFixSettings, TheSelectedChannelIsOneObjectForTheGameCodeAndTheFramework) {
  ASSERT_NE(AppSetting::channel, nullptr);
  EXPECT_EQ(Text(kCases, "Selected"), Describe(*AppSetting::channel));

  // Members set through AppSetting.channel are the framework's at once.
  const GameChannel* framework = AppSetting::channel.get();
  EXPECT_EQ(Text(kCases, "RenameSelected", {"Renamed", "https://renamed.example/"}), "same object");
  EXPECT_EQ(AppSetting::channel.get(), framework);
  EXPECT_EQ(AppSetting::channel->name, "Renamed");
  EXPECT_EQ(AppSetting::channel->serverUrl(), "https://renamed.example/");
  EXPECT_EQ(AppSetting::channel->GetCDNUrl("7"), "https://cdn.example/7/");
  EXPECT_EQ(AppSetting::channel->defineSymbols, (std::vector<std::string>{"OWN_TEST"}));

  // The framework selects another: the next read gives it.
  AppSetting::channel = std::make_shared<GameChannel>(GameChannel::Google());
  EXPECT_EQ(Text(kCases, "Selected"), Describe(GameChannel::Google()));

  // The game code selects a channel of its own and changes it afterwards (its first read
  // stored the default server of source TEST).
  EXPECT_EQ(Text(kCases, "SelectOwn"),
            "|TEST|DEV|-|" + GameConfig::SERVER_URL_TEST + "|-|-|FalseFalseFalseFalse / selected");
  ASSERT_NE(AppSetting::channel, nullptr);
  EXPECT_EQ(Describe(*AppSetting::channel), "Own|GOOGLE|PRODUCTION|com.example.own|" +
                                                GameConfig::SERVER_URL_TEST + "|-|-|TrueTrueFalseTrue");

  // Wrappers the collector finalizes give back their references, and only theirs.
  Call(kCases, "Churn");
  engine::ClrRuntime::CollectGarbage();
  EXPECT_EQ(AppSetting::channel->name, "Own");
  EXPECT_EQ(Text(kCases, "Selected").substr(0, 4), "Own|");

  EXPECT_EQ(Text(kCases, "SelectNone"), "null");
  EXPECT_EQ(AppSetting::channel, nullptr);
}

TEST_P(HotFixSettings, EmptyingAManagerSlotReachesTheFrameworkAndTheManagerGoesBack) {
  CreateUIRoot();
  Mgr::Assetbundle = AssetbundleMgr::Create();
  Mgr::VersionCheck = VersionCheckMgr::Create();
  const struct {
    const char* name;
    const char* type;
    std::function<engine::Object*()> slot;
  } cases[] = {
      {"UI", "UIMgr", [] { return static_cast<UIMgr*>(Mgr::UI); }},
      {"Assetbundle", "AssetbundleMgr", [] { return static_cast<AssetbundleMgr*>(Mgr::Assetbundle); }},
      {"PoolMgr", "PoolMgr", [] { return static_cast<PoolMgr*>(Mgr::PoolMgr); }},
      {"VersionCheck", "VersionCheckMgr", [] { return static_cast<VersionCheckMgr*>(Mgr::VersionCheck); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object* const manager = c.slot();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Text(kCases, "FieldType", {c.name}), c.type) << "a field of the manager's type";
    EXPECT_EQ(Text(kCases, "Manager", {c.name, false}), "True");
    EXPECT_EQ(c.slot(), nullptr);
    EXPECT_EQ(Text(kCases, "Manager", {c.name, true}), "True");
    EXPECT_EQ(c.slot(), manager) << "the manager the framework had put there";
  }
  // The framework empties a slot and fills it again: the hot-fix code reads what it did.
  UIMgr* const ui = Mgr::UI;
  Mgr::UI = nullptr;
  EXPECT_EQ(Text(kCases, "IsNull", {"UI"}), "True");
  Mgr::UI = ui;
  EXPECT_EQ(Text(kCases, "IsNull", {"UI"}), "False");
}

TEST_P(HotFixSettings, TheEndpointsAreTheBuildsConstants) {
  const std::map<std::string, std::string> cases = {
      {"SERVER_URL_TEST", GameConfig::SERVER_URL_TEST},
      {"SERVER_URL_TEST_001", GameConfig::SERVER_URL_TEST_001},
      {"SERVER_URL_Brelling", GameConfig::SERVER_URL_Brelling},
      {"SERVER_URL_BrellingRelease0000", GameConfig::SERVER_URL_BrellingRelease0000},
      {"SERVER_URL_TEST_002", GameConfig::SERVER_URL_TEST_002},
      {"SERVER_URL_TEST_003", GameConfig::SERVER_URL_TEST_003},
      {"SERVER_URL_EXTERNAL_TEST_001", GameConfig::SERVER_URL_EXTERNAL_TEST_001},
      {"SERVER_URL_GOOGLE", GameConfig::SERVER_URL_GOOGLE},
      {"SERVER_URL_TAPTAP", GameConfig::SERVER_URL_TAPTAP},
      {"SERVER_URL_TAPTAP1", GameConfig::SERVER_URL_TAPTAP1},
      {"SERVER_URL_WX_MINI_GAME", GameConfig::SERVER_URL_WX_MINI_GAME},
      {"WX_MINI_GAME_CDN_TEST", GameConfig::WX_MINI_GAME_CDN_TEST},
      {"WX_MINI_GAME_CDN_RELEASE", GameConfig::WX_MINI_GAME_CDN_RELEASE},
      {"SERVER_URL_BRELLING_MINI_GAME", GameConfig::SERVER_URL_BRELLING_MINI_GAME},
      {"BRELLING_GAME_CDN_TEST", GameConfig::BRELLING_GAME_CDN_TEST},
      {"BRELLING_GAME_CDN_RELEASE", GameConfig::BRELLING_GAME_CDN_RELEASE},
      {"SERVER_URL_LUMARO", GameConfig::SERVER_URL_LUMARO},
  };
  for (const auto& [name, value] : cases) EXPECT_EQ(Text(kCases, "Config", {name}), value) << name;
}

TEST_P(HotFixSettings, InitAndSetHttpServerRecomputeTheServersFromTheChannel) {
  AppSetting::channel.reset();
  EXPECT_EQ(Text(kCases, "SetHttpServerAlone"), "AppSetting.SetHttpServer: no channel is selected");
  AppSetting::channel = std::make_shared<GameChannel>(GameChannel::Taptap());
  EXPECT_EQ(Text(kCases, "SetHttpServer", {"https://own.example/"}),
            "https://own.example/ https://own.example/Orv_Game_Data_Server");
  EXPECT_EQ(AppSetting::HTTPServerURL(), "https://own.example/");
  EXPECT_EQ(AppSetting::HTTPLoginURL, "https://own.example/Orv_Game_Data_Server");

  EXPECT_EQ(Text(kCases, "Init"), "Specified channel name not found: UNKNOWN")
      << "the game folder has no \"ch\"";
  game.Write("Resources/ch.txt", "Google\n");
  EXPECT_EQ(Text(kCases, "Init"), "Google True " + GameConfig::SERVER_URL_GOOGLE);
  ASSERT_NE(AppSetting::channel, nullptr);
  EXPECT_EQ(AppSetting::channel->name, "Google");
}

TEST_P(HotFixSettings, QueuedActionsRunInTheQueuesNextStepAndAFailingOneIsLogged) {
  Mgr::MainThread = MainThreadMgr::Create();
  Call(kCases, "Queue");
  EXPECT_EQ(Text(kCases, "Queued"), "queued") << "Invoke returns at once";
  log.Clear();
  Mgr::MainThread->Execute();
  EXPECT_EQ(Text(kCases, "Queued"), "queued first third queued by the first");
  const std::vector<std::string> errors = log.Lines(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("a MainThreadMgr action failed: ")) << errors[0];
  EXPECT_TRUE(Mgr::MainThread->delegates.empty());
}

TEST_P(HotFixSettings, AVersionReplyMapsOntoVersionInfo) {
  EXPECT_EQ(
      Text(
          kCases, "VersionReply",
          {R"({"Platform":"Android","AppVersion":"1.0.3","ResVersion":7,"IsForcedUpdate":true,)"
           R"("IsAPPDownLoad":false,"ApkState":2,"ResURL":"https://res.example/",)"
           R"("AppDownloadURL":"https://apk.example/q.apk","ServState":1,"LoginUrl":"https://login.example/"})"}),
      "Android 1.0.3 7 True False 2 https://res.example/ https://apk.example/q.apk 1 https://login.example/");
}

INSTANTIATE_TEST_SUITE_P(Engines, HotFixSettings, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
