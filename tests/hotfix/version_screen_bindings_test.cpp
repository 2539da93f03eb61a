// The version check screen, the agreement dialog, the web view and quitting from hot-fix
// code, in both execution engines, on the sample game's screen.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/android/java_call_log.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/io/player_prefs.h"
#include "engine/io/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "shell/app_setting.h"
#include "shell/game_channel.h"
#include "shell/mgr.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "update/ab_res_info.h"
#include "update/update_components.h"
#include "update/user_privacy_ui.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"
#include "update/version_check_ui.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;
using engine::ClrValue;

const char* kCases = "HotFix_Quarle.VersionScreenCases";

class HotFixVersionScreen : public HotFixEngineTest {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    RegisterUpdateComponents();
    HotFixEngineTest::SetUp();
    fs::create_directories(game.Path() / "Resources");
    fs::copy(SourceDir() / "samples/demo/Resources/VersionCheck", game.Path() / "Resources/VersionCheck",
             fs::copy_options::recursive);
    Mgr::VersionCheck = VersionCheckMgr::Create();
    engine::GameObject* screen = engine::Resources::Instantiate(VersionCheckMgr::kScreenTemplate);
    ASSERT_NE(screen, nullptr);
    ui = screen->GetComponent<VersionCheckUI>();
    ASSERT_NE(ui, nullptr);
    Mgr::VersionCheck->checkUI = ui;
    Frame();
  }
  void TearDown() override {
    VerCheckLang::ResetForTests();
    Mgr::VersionCheck = nullptr;
    HotFixEngineTest::TearDown();
  }
  float Progress() const { return 1.0f - ui->progress->fillAmount(); }
  std::string Info() const { return ui->txtInfo->text(); }

  VersionCheckUI* ui = nullptr;
};

TEST_P(HotFixVersionScreen, TextsAndTheProgressBarFollowTheHotFixCode) {
  const struct {
    const char* what;
    std::string method;
    std::vector<ClrValue> args;
    std::string info;  // the information line afterwards
    float atOnce;      // the progress right after the call
    float after;       // and half a second later
  } cases[] = {
      {"a title", "Title", {"载入中"}, "载入中", 0.0f, 0.0f},
      {"a value at once", "Value", {0.25f, 0.0f}, "载入中", 0.25f, 0.25f},
      {"a value over time", "Value", {0.75f, 0.25f}, "载入中", 0.25f, 0.75f},
      {"at once by flag", "ValueAtOnce", {0.5f, true}, "载入中", 0.5f, 0.5f},
      {"over 0.3 s by flag", "ValueAtOnce", {1.0f, false}, "载入中", 0.5f, 1.0f},
      {"info with a title", "Info", {"配置", 0.2f, 0.0f}, "配置", 0.2f, 0.2f},
      {"info without a title keeps the line", "InfoAtOnce", {nullptr, 0.4f}, "配置", 0.4f, 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Call(kCases, c.method, c.args);
    EXPECT_EQ(Info(), c.info);
    EXPECT_NEAR(Progress(), c.atOnce, 1e-6f);
    for (int frame = 0; frame < 30; ++frame) Frame();
    EXPECT_NEAR(Progress(), c.after, 1e-6f);
  }
}

TEST_P(HotFixVersionScreen, TheVersionLineAndTheErrorAlert) {
  const std::string app = engine::Application::version();
  for (const auto& [resVersion, line] : {std::pair{37, app + ".37"}, std::pair{0, app}}) {
    Call(kCases, "Version", {resVersion});
    EXPECT_EQ(ui->txtVersion->text(), line);
  }
  Call(kCases, "Error", {"磁盘已满"});
  EXPECT_EQ(ui->txtConfirmContent->text(), "磁盘已满");
  EXPECT_EQ(ui->txtConfirmTitle->text(), "");
  EXPECT_FALSE(ui->btnCancel->gameObject()->activeSelf()) << "an alert has only the confirm button";
}

TEST_P(HotFixVersionScreen, TheScreensDialogAsksWithTheHotFixCodesActions) {
  const struct {
    const char* what;
    bool isAlert;
    bool cancel;  // the button the player presses
    const char* answer;
  } cases[] = {
      {"confirmed", false, false, "confirmed"},
      {"cancelled", false, true, "cancelled"},
      {"an alert", true, false, "confirmed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(kCases, "Ask", {"是否继续？", "提示", c.isAlert}), ui->gameObject()->name());
    EXPECT_EQ(ui->txtConfirmContent->text(), "是否继续？");
    EXPECT_EQ(ui->txtConfirmTitle->text(), "提示");
    EXPECT_EQ(ui->btnCancel->gameObject()->activeSelf(), !c.isAlert);
    if (c.cancel) {
      ui->btnCancel_Click();
    } else {
      ui->btnConfirm_Click();
    }
    EXPECT_TRUE(StepUntil([&] { return !ui->IsConfirmShowing(); }, 60));
    EXPECT_EQ(Text(kCases, "Answer"), c.answer);
  }
  Text(kCases, "Ask", {"closed from code", nullptr, true});
  Call(kCases, "CloseDialog");
  EXPECT_TRUE(StepUntil([&] { return Text(kCases, "Answer") == "closed"; }, 60));
  EXPECT_FALSE(ui->IsConfirmShowing());
}

TEST_P(HotFixVersionScreen, TheReplyTheTextsAndThePackageDownload) {
  VersionInfo& reply = Mgr::VersionCheck->remoteVersion;
  EXPECT_EQ(Text(kCases, "Reply"), "null 0 False null null") << "no reply yet";
  reply.Platform = "Android";
  reply.ResVersion = 7;
  reply.IsForcedUpdate = true;
  reply.ResURL = "https://res.example/";
  EXPECT_EQ(Text(kCases, "Reply"), "Android 7 True https://res.example/ null");

  for (const auto& [property, text] :
       {std::pair{"InitRes", VerCheckLang::InitRes()}, std::pair{"ConfigInit", VerCheckLang::ConfigInit()},
        std::pair{"Version_Download_Complete", VerCheckLang::Version_Download_Complete()},
        std::pair{"Version_Update_MD5Error", VerCheckLang::Version_Update_MD5Error()}})
    EXPECT_EQ(Text(kCases, "Lang", {property}), text) << property;
  EXPECT_EQ(Text(kCases, "GetLang", {"NoSuchKey", "默认"}), "默认");
  EXPECT_EQ(Text(kCases, "LangType", {3}), "JA");
  EXPECT_EQ(VerCheckLang::defaultLangType, VerCheckLang::EVLangType::JA);

  const std::string apk = work.Write("app.apk", std::string(4096, 'a')).string();
  const std::string installed = (data.Path() / "quarle.apk").string();
  engine::JavaCallLog::Clear();
  // A production channel takes its package over https only; a development one from anywhere.
  Call(kCases, "DownloadApk", {"file://" + apk, installed});
  EXPECT_TRUE(log.Contains("a production channel downloads its package over https only"));
  Frame();
  EXPECT_FALSE(fs::exists(installed));
  AppSetting::channel = std::make_shared<GameChannel>(GameChannel::TaptapTest001());
  Call(kCases, "DownloadApk", {"file://" + apk, installed});
  EXPECT_EQ(Mgr::VersionCheck->url, "file://" + apk);
  EXPECT_EQ(Mgr::VersionCheck->installPath, installed);
  ASSERT_TRUE(StepUntil([] { return !engine::JavaCallLog::CallsOf("installAPK").empty(); }, 200));
  EXPECT_EQ(ReadFile(installed), std::string(4096, 'a'));
  Call(kCases, "InstallApk", {"/sdcard/other.apk"});
  const auto installs = engine::JavaCallLog::CallsOf("installAPK");
  ASSERT_EQ(installs.size(), 2u);
  EXPECT_EQ(installs[1].args[0].Format(), "\"/sdcard/other.apk\"");
}

TEST_P(HotFixVersionScreen, AResourceListIsReadAsTheFrameworkReadsIt) {
  const auto refusal = [](const std::string& text) {
    try {
      ABResInfo list(text, false);
      return std::string("read");
    } catch (const ABResError& e) {
      return "System.FormatException: " + std::string(e.what());
    }
  };
  const std::string list = "3|data\na.brund3d|md5a|10\nsub/b.brund3d|md5b|20|False|2\n";
  const std::string escaping = "3|data\n../b.brund3d|md5b|20\n";
  ExpectOutcomes(
      kCases, {
                  {"the package copy",
                   "ResList",
                   {list, true},
                   "3 data | a.brund3d|md5a|10|True|3;sub/b.brund3d|md5b|20|False|2"},
                  {"the device's copy",
                   "ResList",
                   {list, false},
                   "3 data | a.brund3d|md5a|10|False|0;sub/b.brund3d|md5b|20|False|2"},
                  {"a path out of the root", "ResList", {escaping, false}, refusal(escaping)},
                  {"entries added, a short line skipped",
                   "ResListAdding",
                   {list, "c.brund3d|md5c|5\nshort|x", true},
                   "3 data | a.brund3d|md5a|10|True|3;sub/b.brund3d|md5b|20|False|2;c.brund3d|md5c|5|True|3"},
                  {"an entry listed twice",
                   "ResListAdding",
                   {list, "a.brund3d|other|1", true},
                   "System.FormatException: a.brund3d is listed twice"},
              });
  EXPECT_NE(refusal(escaping), "read");
}

TEST_P(HotFixVersionScreen, TheAgreementRunsTheHotFixActionAndAFailingOneIsLogged) {
  for (const bool throwing : {false, true}) {
    SCOPED_TRACE(throwing ? "throwing" : "counting");
    engine::GameObject* dialog = engine::GameObject::Create("Privacy");
    UserPrivacyUI* privacy = dialog->AddComponent<UserPrivacyUI>();
    Call(kCases, "Agreement", {"Privacy", throwing});
    const engine::ObjectRef<engine::GameObject> ref = dialog;
    log.Clear();
    privacy->btnAgree_Click();
    EXPECT_FALSE(ref) << "removed after the action, whatever it did";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserPrivacy"), 1);
    EXPECT_EQ(Call(kCases, "Agreed"), ClrValue(1));
    const std::vector<std::string> errors = log.Lines(engine::LogType::Error);
    ASSERT_EQ(errors.size(), throwing ? 1u : 0u);
    if (throwing) {
      EXPECT_TRUE(errors[0].starts_with("UserPrivacyUI's confirm action failed: ")) << errors[0];
      EXPECT_NE(errors[0].find("agreement action failed"), std::string::npos) << errors[0];
    }
  }
}

TEST_P(HotFixVersionScreen, TheWebViewOpensThroughTheMakersUtilityAndQuitEndsTheRun) {
  const std::string web = "com.orvane.nimbel_utilities.NimbelUtilities";
  engine::JavaCallLog::Clear();
  Call(kCases, "WebView", {"https://privacy.example/page.html", "用户协议"});
  EXPECT_EQ(engine::JavaCallLog::MethodsOf(web),
            (std::vector<std::string>{"init", "setHookMacAddress", "showWebView"}));
  const auto shown = engine::JavaCallLog::CallsOf("showWebView", web);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(engine::JavaCallLog::Format(shown[0]),
            web + ".showWebView(\"https://privacy.example/page.html\", \"用户协议\")");

  EXPECT_FALSE(player->quitRequested());
  Call(kCases, "Quit");
  EXPECT_TRUE(player->quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Engines, HotFixVersionScreen, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
