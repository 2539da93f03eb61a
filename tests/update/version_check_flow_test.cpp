// The whole version check, Check(), against the in-process version server and resource
// host: a package that is current, a development channel, the application version tests
// (equal, forced update), every way the version request or its reply fails and the retry
// its dialog offers, a remote list that names a path outside the resource root, and the
// https rule of production channels.

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/asset_bundle_manager.h"
#include "engine/text/composite_format.h"
#include "shell/app_setting.h"
#include "tests/update/update_fixture.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

// The step and the limit given to StepUntil and CheckToEnd, so a check that never finishes fails
// its test instead of hanging it. A step of 0.25 is exact in binary, so adding it up brings no
// rounding error.
constexpr float kDt = 0.25f;
constexpr int kBudget = 200;

class VersionCheckFlowTest : public UpdateTest {
 protected:
  // The exact address the check must ask, compared with log lines as text, so the order of the
  // parameters matters. The v=1.0.3 is the installed application version that replies are measured
  // against. The host part is read from the running server, so call this after Serve.
  std::string VersionUrl() const {
    return server->BaseUrl() +
           "VersionServer/Version?v=1.0.3&pf=Android&channel=Test001&deviceId=update-test-7";
  }
};

TEST_F(VersionCheckFlowTest, APackageAtTheServersVersionIsUsedWithoutAskingTheResourceHost) {
  const tools::PackResult package = PackPackage(Bundles(3), 5);
  // The host holds version 6 while the reply announces 5. If the check looked at the host's list
  // anyway, it would find newer files, which gives the zero hit counts below their meaning.
  const tools::PackResult newer = PackRemote(Bundles(3, 1), 6);
  Serve();
  // The installed version equals the newest: not older, so no forced update.
  WriteReply(Reply(5, {{"IsForcedUpdate", true}, {"AppDownloadURL", "https://store.example/quarle"}}));
  StartPlayer();
  const auto check = RunCheck();
  // ended() only says that the check has stopped. Whether it succeeded is in done, and the failure
  // text is in error, hence the second assertion here and in the tests below.
  ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
  ASSERT_TRUE(check->done) << check->error;

  EXPECT_EQ(server->Hits("/res/ABFiles.txt"), 0);
  EXPECT_EQ(TotalHits(newer.files), 0);
  for (const tools::ResourceFile& f : package.files)
    EXPECT_EQ(RegisteredUrl(f.file), PackageUrl(f.file)) << f.file;
  // The loop shows that each packed file is registered; the equal count shows that nothing else
  // is.
  EXPECT_EQ(AssetBundleManager::assetBundleURL.size(), package.files.size());
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 5);
  EXPECT_TRUE(Mgr::VersionCheck->isUpdateCheckComplete);
  EXPECT_FALSE(Mgr::VersionCheck->streamingABRes || Mgr::VersionCheck->persistentABRes);
  EXPECT_EQ(log.Count("Start version check..."), 1);
  EXPECT_EQ(log.Count("VersionUrl: " + VersionUrl()), 1);
  EXPECT_TRUE(log.Contains("text, " + ReadFile(remote.Path() / "reply.json")));
  EXPECT_TRUE(log.Contains(PackageUrl("ABFiles.txt")));
  EXPECT_TRUE(log.Contains("Use StreamingABFiles"));
  // The version in use and the version offered, both 5, so there is nothing to update.
  EXPECT_TRUE(log.Contains("当前版本号---5热更新的版本号---5"));
  EXPECT_TRUE(log.Contains("设置更新完成"));
  // The application version 1.0.3 with the resource version 5 appended.
  EXPECT_EQ(Screen()->txtVersion->text(), "1.0.3.5");
  EXPECT_EQ(InfoText(), VerCheckLang::InitRes());
  EXPECT_TRUE(player->openedUrls().empty());
  EXPECT_FALSE(player->quitRequested());
  EXPECT_FALSE(fs::exists(PersistentDir() / "ABFiles.txt")) << "nothing changed, nothing saved";
}

TEST_F(VersionCheckFlowTest, ADevelopmentChannelSkipsTheServerAndCompletesFromThePackage) {
  const tools::PackResult package = PackPackage(Bundles(2), 3);
  Serve();
  // The reply offers 9 while the package holds 3, so a check that asked the server after all would
  // not settle on version 3.
  WriteReply(Reply(9));
  StartPlayer();
  // Has to be set before RunCheck starts the check that reads it.
  AppSetting::IsVersionCheck = false;
  const auto check = RunCheck();
  ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
  ASSERT_TRUE(check->done) << check->error;
  EXPECT_EQ(ReplyHits(), 0);
  const std::vector<std::string> errors = log.Lines(engine::LogType::Error);
  // Skipping the server is logged as an error, yet the check still ends as done and registers the
  // package's files.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Not Version Check!"), std::string::npos) << errors[0];
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 3);
  for (const tools::ResourceFile& f : package.files) EXPECT_EQ(RegisteredUrl(f.file), PackageUrl(f.file));
}

TEST_F(VersionCheckFlowTest, TheCheckRunsInAPlayerBuildAndInTheEditorOnlyWhenAskedTo) {
  // The check runs when release is set, or in the editor when editorVerCheck is set. The second
  // row turns editorVerCheck on outside the editor to show that it has no effect there.
  const struct {
    const char* name;
    bool release, editor, editorVerCheck;
    bool runs;
  } cases[] = {
      {"a player build", true, false, false, true},
      {"a development build outside the editor", false, false, true, false},
      {"the editor", false, true, false, false},
      {"the editor asked to check", false, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tools::PackResult package = PackPackage(Bundles(2), 5);
    Serve();
    // Reply and package are both at 5, so a check that does run ends without downloading anything.
    WriteReply(Reply(5));
    StartPlayer(std::nullopt, c.editor);
    AppSetting::IsRelease = c.release;
    AppSetting::EditorVerCheckt = c.editorVerCheck;
    CheckToEnd(kBudget, kDt);
    EXPECT_EQ(ReplyHits(), c.runs ? 1 : 0);
    // A skipped check leaves the completion flag false and registers no addresses, although the
    // screen goes on as if it had finished.
    EXPECT_EQ(Mgr::VersionCheck->isUpdateCheckComplete, c.runs);
    EXPECT_EQ(AssetBundleManager::assetBundleURL.size(), c.runs ? package.files.size() : 0u);
    EXPECT_EQ(InfoText(), VerCheckLang::InitRes()) << "the screen moves on to its next phase either way";
    // All rows share one fixture, so each closes with this call before the next one packs, serves
    // and starts a player again.
    NextCase();
  }
}

TEST_F(VersionCheckFlowTest, AForcedUpdateParksTheCheckUntilConfirmOpensTheStoreAndQuits) {
  const struct {
    const char* name;
    std::string downloadUrl;
    std::vector<std::string> opened;
  } cases[] = {
      {"with a download page", "https://store.example/quarle", {"https://store.example/quarle"}},
      {"without one", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PackPackage(Bundles(2), 4);
    // The remote resources are at 5 and the package at 4, so a resource update is due too. That
    // the list is never fetched shows that the application version is judged first.
    PackRemote(Bundles(2, 1), 5);
    Serve();
    // 1.0.4 is above the installed 1.0.3, which is what makes IsForcedUpdate take effect. The
    // first test sends the same flag with an equal version and is not held up.
    WriteReply(
        Reply(5, {{"AppVersion", "1.0.4"}, {"IsForcedUpdate", true}, {"AppDownloadURL", c.downloadUrl}}));
    StartPlayer();
    const auto check = RunCheck();
    ASSERT_TRUE(StepToDialog(check));
    EXPECT_EQ(DialogText(), VerCheckLang::Version_Low());
    EXPECT_EQ(DialogTitle(), VerCheckLang::ErrorTitle());
    EXPECT_FALSE(CancelShown());
    EXPECT_TRUE(AppSetting::IsForcedUpdate);
    ExpectParked(check);
    EXPECT_EQ(server->Hits("/res/ABFiles.txt"), 0) << "an application too old takes no resources";
    EXPECT_TRUE(player->openedUrls().empty());

    PressConfirm();
    Frame(kDt);
    // With an empty download address nothing is opened, but confirming still quits.
    EXPECT_EQ(player->openedUrls(), c.opened);
    EXPECT_TRUE(player->quitRequested());
    // The application quits with the check unfinished, so there is no wait for ended() here.
    EXPECT_FALSE(Mgr::VersionCheck->isUpdateCheckComplete);
    NextCase();
  }
}

TEST_F(VersionCheckFlowTest, AFailedVersionRequestIsToldAndRetriedOnConfirm) {
  // A row fails either through the server fault in faults or through the body in firstReply. An
  // empty firstReply means the good reply is in place and only the fault spoils it. The 1 in a
  // fault limits it to the first request, so the retry gets through.
  const struct {
    const char* name;
    std::string faults;
    std::string firstReply;
    std::string errorText;  // what follows "]:" in the log line
  } cases[] = {
      {"the server's refusal", "", "error", ""},
      {"an unavailable server", "/VersionServer/Version 1 status 503", "",
       "HTTP/1.1 503 Service Unavailable"},
      {"a redirect answer", "/VersionServer/Version 1 status 302", "", "HTTP status 302"},
      {"a connection dropped mid-reply", "/VersionServer/Version 1 drop 10", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tools::PackResult package = PackPackage(Bundles(2), 5);
    Serve(c.faults);
    WriteReply(c.firstReply.empty() ? Reply(5) : c.firstReply);
    StartPlayer();
    const auto check = RunCheck();
    ASSERT_TRUE(StepToDialog(check));
    EXPECT_EQ(DialogText(), VerCheckLang::Request_Version_Error());
    EXPECT_EQ(DialogTitle(), VerCheckLang::ErrorTitle());
    EXPECT_FALSE(CancelShown());
    const std::vector<std::string> errors = log.Lines(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    const std::string& line = errors[0];
    // An empty errorText tests the line only up to "]:", which leaves the wording for a dropped
    // connection open.
    EXPECT_NE(line.find("URL Error[" + VersionUrl() + "]:" + c.errorText), std::string::npos) << line;
    // The line closes with a space after the error text. The refusal has no text, so its line ends
    // in "]: ", as the next check expects.
    EXPECT_EQ(line.back(), ' ') << line;
    if (c.firstReply == "error") {
      EXPECT_NE(line.find("]: "), std::string::npos) << "the refusal has no error text: " << line;
    }
    ExpectParked(check);
    EXPECT_EQ(ReplyHits(), 1);

    // Written before the press, because confirming sends the request again at once or soon after;
    // the row whose body was "error" would otherwise be refused a second time.
    WriteReply(Reply(5));
    PressConfirm();
    ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
    EXPECT_TRUE(check->done) << check->error;
    EXPECT_EQ(ReplyHits(), 2);
    for (const tools::ResourceFile& f : package.files) EXPECT_EQ(RegisteredUrl(f.file), PackageUrl(f.file));
    NextCase();
  }
}

TEST_F(VersionCheckFlowTest, AReplyThatNamesNoResourceHostIsAPlatformErrorRetriedOnConfirm) {
  // Here the reply arrives but cannot be used, which gives the platform error instead of the
  // request error. The row with "ResVersion": "5" also lacks ResURL, yet the log names the member,
  // so types are checked before the missing host is noticed.
  const struct {
    const char* name;
    std::string reply;
    std::string logged;  // "" when nothing is logged
  } cases[] = {
      {"a reply without ResURL", R"({"ResVersion": 5, "AppVersion": "1.0.3"})",
       "Version reply refused: the version reply has no ResURL"},
      {"a reply that is not JSON", "<html>Bad Gateway</html>",
       "Version reply refused: version reply is not JSON"},
      {"a reply of the wrong JSON type", "[1, 2]",
       "Version reply refused: version reply is not a JSON object"},
      {"a member of the wrong JSON type", R"({"ResVersion": "5"})",
       "Version reply refused: version reply member \"ResVersion\""},
      {"a null reply", "null", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tools::PackResult package = PackPackage(Bundles(2), 5);
    Serve();
    WriteReply(c.reply);
    StartPlayer();
    const auto check = RunCheck();
    ASSERT_TRUE(StepToDialog(check));
    EXPECT_EQ(DialogText(), VerCheckLang::Version_Platform_Error());
    EXPECT_EQ(DialogTitle(), VerCheckLang::ErrorTitle());
    // The null row checks only the dialog and the retry, not the log.
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    ExpectParked(check);

    WriteReply(Reply(5));
    PressConfirm();
    ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
    EXPECT_TRUE(check->done) << check->error;
    // The unusable reply and the good one: confirming goes back to the version request.
    EXPECT_EQ(ReplyHits(), 2);
    NextCase();
  }
}

TEST_F(VersionCheckFlowTest, ARemoteListNamingAPathOutsideTheRootIsRefusedAndNothingIsWritten) {
  PackPackage(Bundles(2), 4);
  const tools::PackResult fixed = PackRemote(Bundles(2, 1), 5);
  const std::string good = ReadFile(remote.Path() / "ABFiles.txt");
  // The bad line is added to an otherwise good list, so the test shows that one such entry refuses
  // the whole list and not just itself. The 3 equals the length of "out", the content served for
  // it, so the size gives no other reason to refuse.
  remote.Write("ABFiles.txt", good + "../x|0123456789abcdef0123456789abcdef|3|False|5\n");
  // What a host that let it through would serve; it lands in the fixture's own parent folder.
  remote.Write("../x", "out");
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  const auto check = RunCheck();
  ASSERT_TRUE(StepToDialog(check));
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Platform_Error());
  EXPECT_TRUE(log.Contains("URL Error[" + server->ResUrl() + "ABFiles.txt]:"));
  EXPECT_TRUE(log.Contains("resource list names \"../x\""));
  ExpectParked(check);
  EXPECT_EQ(TotalHits(fixed.files), 0) << "a refused list downloads nothing";
  EXPECT_FALSE(fs::exists(data.Path() / "x"));
  EXPECT_FALSE(fs::exists(PersistentDir() / "ABFiles.txt"));

  // Confirm reads the list again; the host has fixed it.
  remote.Write("ABFiles.txt", good);
  PressConfirm();
  ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
  EXPECT_TRUE(check->done) << check->error;
  EXPECT_EQ(server->Hits("/res/ABFiles.txt"), 2);
  EXPECT_EQ(ReplyHits(), 1) << "the retry asks for the list, not the version again";
  // After the update the files are registered from the persistent folder and no longer from the
  // package.
  for (const tools::ResourceFile& f : fixed.files) EXPECT_EQ(RegisteredUrl(f.file), PersistentUrl(f.file));
  EXPECT_FALSE(fs::exists(data.Path() / "x"));
}

TEST_F(VersionCheckFlowTest, AFailedRemoteListIsToldAndRetriedOnConfirm) {
  PackPackage(Bundles(2), 4);
  const tools::PackResult newer = PackRemote(Bundles(2, 1), 5);
  // The fault sits on the list, so the version request succeeds and the check fails one step
  // later.
  Serve("/res/ABFiles.txt 1 status 503");
  WriteReply(Reply(5));
  StartPlayer();
  const auto check = RunCheck();
  ASSERT_TRUE(StepToDialog(check));
  // A list that cannot be fetched shares the dialog of a failed version request; one that is
  // fetched but refused gives the platform error.
  EXPECT_EQ(DialogText(), VerCheckLang::Request_Version_Error());
  EXPECT_TRUE(log.Contains("URL Error[" + server->ResUrl() + "ABFiles.txt]:"));
  ExpectParked(check);

  PressConfirm();
  ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
  EXPECT_TRUE(check->done) << check->error;
  EXPECT_EQ(server->Hits("/res/ABFiles.txt"), 2);
  // The retry resumes at the list: two requests for it, still one for the version.
  EXPECT_EQ(ReplyHits(), 1);
  ExpectStoredAsRemote(newer);
}

TEST_F(VersionCheckFlowTest, AProductionChannelTakesItsVersionAndResourcesOverHttpsOnly) {
  // A replyHits of 0 means the check stopped before sending anything; 1 means the reply was read
  // and the check then stopped or completed. The last two members have defaults, so a row may end
  // at replyHits and still have a channel and a plain reply.
  const struct {
    const char* name;
    bool tls;
    bool httpResources;  // the reply names an http resource host
    std::string dialog;  // "" when the check completes
    std::string logged;
    int replyHits;
    bool noChannel = false;  // no channel is chosen: never a development one
    nlohmann::json extra = nlohmann::json::object();  // more of the reply
  } cases[] = {
      {"an http version server is never asked", false, false, VerCheckLang::Request_Version_Error(),
       "a production channel asks its version server over https only", 0},
      {"an https server naming an http resource host", true, true, VerCheckLang::Version_Platform_Error(),
       "a production channel takes its resources over https only", 1},
      {"https throughout", true, false, "", "", 1},
      {"without a channel an http version server is never asked either", false, false,
       VerCheckLang::Request_Version_Error(), "a production channel asks its version server over https only", 0,
       true},
      // The package that would go to the installer is held to https as well.
      {"a package to fetch over http", true, false, VerCheckLang::Version_Platform_Error(),
       "a production channel downloads its package over https only, not from http://127.0.0.1/app.apk", 1, false,
       {{"AppVersion", "1.0.4"}, {"IsAPPDownLoad", true}, {"AppDownloadURL", "http://127.0.0.1/app.apk"}}},
      {"a package to copy from a file:// URL", true, false, VerCheckLang::Version_Platform_Error(),
       "a production channel downloads its package over https only, not from file:///etc/hostname", 1, false,
       {{"AppVersion", "1.0.4"}, {"IsAPPDownLoad", true}, {"AppDownloadURL", "file:///etc/hostname"}}},
      {"a package to fetch over https", true, false, VerCheckLang::Version_Download(), "", 1, false,
       {{"AppVersion", "1.0.4"}, {"IsAPPDownLoad", true}, {"AppDownloadURL", "https://127.0.0.1/app.apk"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PackPackage(Bundles(2), 4);
    const tools::PackResult newer = PackRemote(Bundles(2, 1), 5);
    Serve("", c.tls);
    std::string resUrl = server->ResUrl();
    // Swaps the five characters of "https" for "http". This holds only in rows served over TLS: on
    // an http address it would also swallow the colon.
    if (c.httpResources) resUrl.replace(0, 5, "http");
    nlohmann::json extra = c.extra;
    // Added at run time, because the server's address is known only once it is serving; the row
    // itself is const, hence the copy.
    extra["ResURL"] = resUrl;
    WriteReply(Reply(5, extra));
    StartPlayer(GameChannel::Google());
    // The rows mean something only if this channel counts as production, so the test stops here if
    // it does not.
    ASSERT_TRUE(AppSetting::channel->isProduction());
    // Must follow the assertion, which reads through channel, and come before RunCheck. Having no
    // channel must bring the same https rule as a production one.
    if (c.noChannel) AppSetting::channel.reset();
    const auto check = RunCheck();
    if (c.dialog.empty()) {
      ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
      EXPECT_TRUE(check->done) << check->error;
      ExpectStoredAsRemote(newer);
    } else {
      ASSERT_TRUE(StepToDialog(check));
      EXPECT_EQ(DialogText(), c.dialog);
      EXPECT_TRUE(log.Contains(c.logged));
      ExpectParked(check);
      // Each row that stops at a dialog does so before the resource list is requested, including
      // the https package, whose dialog offers the download and is left unanswered here.
      EXPECT_EQ(server->Hits("/res/ABFiles.txt"), 0);
    }
    EXPECT_EQ(ReplyHits(), c.replyHits);
    NextCase();
  }
}

}  // namespace
}  // namespace quarle::testing
