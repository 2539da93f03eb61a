/*
 * Runs the built quarle executable from outside and judges each run by its exit status, the text
 * it printed and the files it left. The tests share no state: each makes a temporary folder and
 * passes it, or a path inside it, as --data. The expected statuses are 0 for a completed start or
 * a help text, 1 for a failed start, 2 for refused input and 3 for a run that ended before its
 * start completed. Many runs are cut to a few frames on purpose, so 3 is their normal result and
 * the checks look at what those frames printed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/app/quarle_process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_support.h"
#include "tools/serve.h"

namespace quarle {
namespace {

using Result = quarle::testing::QuarleResult;
using quarle::testing::RunQuarle;

TEST(QuarlePlayTest, SampleGameWritesTheStartupLineResetsAndWritesTheVersionFile) {
  quarle::testing::TempDir data;
  const std::string game = (quarle::testing::SourceDir() / "samples" / "demo").string();
  const Result r = RunQuarle("play --game " + game + " --data " + data.Str() + " --frames 3 --fps 200");
  ASSERT_EQ(r.status, 3) << "three frames end the run before the start completes\n" << r.output;
  EXPECT_NE(r.output.find("Channel info:    Test002    TEST    DEV"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("是否为发布版:True   反射调用未绑定方法:True HTTPServer:"), std::string::npos);
  EXPECT_NE(r.output.find("UpdatePersistentData..."), std::string::npos);
  // The version file is expected even though the start never completes: three frames are enough to
  // write it, and the second run below depends on finding it.
  EXPECT_EQ(quarle::testing::ReadFile(data.Path() / "v"), "1.0.3");
  // A second run finds the same version: no reset.
  data.Write("Android/kept", "x");
  // The marker file was added between the two runs and both use the same data folder, so its
  // survival shows that this run did not clear Android/.
  const Result again = RunQuarle("play --game " + game + " --data " + data.Str() + " --frames 1 --fps 200");
  ASSERT_EQ(again.status, 3) << again.output;
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "Android/kept"));
}

TEST(QuarlePlayTest, NativeMessageScriptsAreDeliveredAtTheirFrameOrRejectedWithTheLine) {
  quarle::testing::TempDir dir;
  const std::string game = (quarle::testing::SourceDir() / "samples" / "demo").string();
  // A script line is a frame number, a message name and the message's argument; a line starting
  // with # is a comment. Frame 2 of a three-frame run leaves one more frame after the delivery.
  dir.Write("ok.txt", "# a purchase answer on the second frame\n2 OnBuySuccess {\"reciept\":\"r1\"}\n");
  const Result ok = RunQuarle("play --game " + game + " --data " + dir.Str() + "/data --frames 3 --fps 200" +
                              " --native-messages " + dir.Str() + "/ok.txt");
  EXPECT_EQ(ok.status, 3) << ok.output;
  // The start-up component made SDKMgr in the first frame; its handler reports the purchase.
  // The receipt itself stays out of the log.
  EXPECT_NE(ok.output.find("购买成功-----主工程代码  id:{\"reciept\":\"***\"}"), std::string::npos)
      << ok.output;
  // The first line is well formed and the second has a word where the frame number belongs, so the
  // error must point at bad.txt:2 and not merely at the file.
  dir.Write("bad.txt", "1 OnBuySuccess x\nsoon OnBuyFail y\n");
  const Result bad = RunQuarle("play --game " + game + " --data " + dir.Str() + "/data --frames 3" +
                               " --native-messages " + dir.Str() + "/bad.txt");
  EXPECT_EQ(bad.status, 2) << "refused before the first frame";
  EXPECT_NE(bad.output.find("bad.txt:2:"), std::string::npos) << bad.output;
}

TEST(QuarlePlayTest, BadArgumentsExplainThemselvesAndLeaveTheDataFolderUntouched) {
  quarle::testing::TempDir dir;
  const std::string data = dir.Str() + "/data";
  dir.Write("file", "x");
  // Each entry pairs a command line with a fragment its output must hold. The folder named by data
  // is not created here, which gives the check for its absence in the loop its meaning; a case
  // that created it would make the later ones fail too.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"play --game /nonexistent --data " + data, "no game folder at /nonexistent"},
      {"play --data " + data, "--game and --data are required"},
      {"play --game . --data " + data + " --frames 2 --seconds 1", "give --frames or --seconds, not both"},
      {"play --game . --data " + data + " --fps fast", "needs a non-negative number"},
      {"play --game . --data " + data + " --max-delta-time 0", "--max-delta-time needs a positive number"},
      {"play --game . --data " + data + " --screenshot shot.png@0", "frames count from 1"},
      {"play --game . --data " + data + " --script " + dir.Str() + "/none.txt", "none.txt"},
      {"play --game . --data " + dir.Str() + "/file", "is not a folder"},
      {"play --bogus", "unknown option: --bogus"},
      {"pack --frobnicate", "unknown option '--frobnicate'"},
      {"pack --source . --frobnicate x", "unknown option '--frobnicate'"},
      {"nosuch", "unknown command 'nosuch'"},
      {"play --game . --data " + data + " --connect-timeout 0", "--connect-timeout takes 0 < S <= 3600"},
      {"play --game . --data " + data + " --stall-timeout 0.5", "--stall-timeout takes whole seconds"},
  };
  for (const auto& [args, message] : cases) {
    const Result r = RunQuarle(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.output.find(message), std::string::npos) << args << "\n" << r.output;
    EXPECT_FALSE(std::filesystem::exists(data)) << args << ": a refused run creates no data folder";
  }
  // One case passed this file as the data folder. The refusal must leave its content as it was.
  EXPECT_EQ(quarle::testing::ReadFile(dir.Path() / "file"), "x");
  // A request for help is a success, so it ends with 0, unlike the refused lines above that end
  // with 2.
  for (const char* help : {"play --help", "play -h", "pack -h"}) {
    const Result r = RunQuarle(help);
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_NE(r.output.find("usage: quarle"), std::string::npos) << help << "\n" << r.output;
  }
  EXPECT_NE(RunQuarle("play --help").output.find("Exit status"), std::string::npos);
  // A fuzz run of "abc" seconds would be one without end.
  for (const char* seconds : {"abc", "0", "-5"}) {
    const Result r = quarle::testing::RunCommand((quarle::testing::SourceDir() / "tests/fuzz/run.sh").string() +
                                                 " " + dir.Str() + " " + seconds);
    EXPECT_EQ(r.status, 2) << seconds << "\n" << r.output;
    EXPECT_NE(r.output.find("must be a whole number of seconds"), std::string::npos) << r.output;
  }
}

TEST(QuarlePlayTest, TheExitStatusSaysWhetherTheStartCompletedFailedOrWasCutShort) {
  namespace fs = std::filesystem;
  quarle::testing::TempDir dir;
  const fs::path build = quarle::testing::BuildDir();
  // An editor run reads its bundles and hot-fix assembly beside its working folder; this one
  // has the bundles and no hot-fix assembly.
  fs::create_directories(dir.Path() / "noilr" / "bin");
  // A recursive copy makes the target folder itself but not that folder's parents, so Product has
  // to exist before AssetBundles is copied into it.
  fs::create_directories(dir.Path() / "noilr" / "Product");
  fs::copy(build / "Product" / "AssetBundles", dir.Path() / "noilr" / "Product" / "AssetBundles",
           fs::copy_options::recursive);
  fs::copy(build / "demo-game", dir.Path() / "taptap", fs::copy_options::recursive);
  // This replaces the channel name in the copied game and so has to follow the copy. The NoChannel
  // case expects the same name at the end of its error message.
  dir.Write("taptap/Resources/ch.txt", "taptap");
  const std::string closed = std::to_string(engine::testing::ClosedPort());

  struct Case {
    const char* label;
    std::string args;
    fs::path cwd;
    int status;
    std::string closing;  // a fragment of the closing line; empty: none is written
  };
  const std::string demo = "play --game " + (build / "demo-game").string();
  // Started and NoHotFixAssembly play the same game with --editor and differ in the working
  // folder: build/app leads to status 0, noilr/bin to status 1. CutShort plays that game too, but
  // two frames stop it in the version check.
  const Case cases[] = {
      // The sample's build lays out the development folders beside its app/ folder.
      {"Started", demo + " --editor --frames 400 --fps 200 --log-java", build / "app", 0, ""},
      {"CutShort", demo + " --frames 2 --fps 200", {}, 3,
       "[Warning] quarle play: the start did not complete: in the version check"},
      {"ParkedOnTheErrorDialog",
       "play --game " + (build / "demo-game-production").string() + " --server https://127.0.0.1:" + closed +
           "/ --frames 60 --fps 200",
       {}, 3, "[Warning] quarle play: the start did not complete: waiting on the dialog \""},
      {"NoHotFixAssembly", demo + " --editor --frames 400 --fps 200", dir.Path() / "noilr" / "bin", 1,
       "[Error] quarle play: the start failed in the hot-fix load: "},
      {"NoChannel", "play --game " + (dir.Path() / "taptap").string() + " --frames 5 --fps 200", {}, 1,
       "[Error] quarle play: the start failed in the creation step: Specified channel name not found: taptap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The label gives each case a data folder of its own, so no case starts from files that an
    // earlier one left behind.
    const Result r = RunQuarle(c.args + " --data " + dir.Str() + "/data-" + c.label, c.cwd);
    EXPECT_EQ(r.status, c.status) << r.output;
    // An empty fragment marks the completed start. It would be found in any output, so this branch
    // checks instead that the hot-fix code started and that no closing line was written.
    if (c.closing.empty()) {
      EXPECT_NE(r.output.find("HotFix_Quarle started"), std::string::npos) << r.output;
      EXPECT_EQ(r.output.find("quarle play: the start"), std::string::npos) << r.output;
      // --log-java: each call the game makes, the SDK credentials masked.
      EXPECT_NE(r.output.find("quarle play: java com.bytedance.sdk.openadsdk.TTAdSdk.init("), std::string::npos);
      // The masked value is matched together with the closing quote and parenthesis, so it has to
      // be the last argument of a logged call.
      EXPECT_NE(r.output.find("\"***\")"), std::string::npos) << r.output;
    } else {
      EXPECT_NE(r.output.find(c.closing), std::string::npos) << r.output;
    }
  }
}

TEST(QuarlePlayTest, ARunEndingMidDownloadSaysHowFarTheDownloadGot) {
  namespace fs = std::filesystem;
  quarle::testing::TempDir dir;
  const fs::path build = quarle::testing::BuildDir();
  tools::ServeOptions options;
  options.root = build / "demo-remote";
  options.replyFile = dir.Path() / "reply.json";
  options.tlsCert = build / "demo-tls" / "server.pem";
  options.tlsKey = build / "demo-tls" / "server.key";
  // The list at once, every bundle at a crawl: the run ends with the update under way.
  options.faults = tools::FaultPlan::Parse("/res/ABFiles.txt * delay 0\n/res/* * slow 64\n", "faults");
  // The options are moved into the server and must be filled in before this line. The reply file
  // is only a path so far; its content follows once the server runs.
  tools::ResourceServer server(std::move(options));
  server.Start();
  // The reply carries the server's own resource address, so it is written after Start and before
  // the player is launched to ask for it.
  dir.Write("reply.json", R"({"Platform":"Android","AppVersion":"1.0.3","ResVersion":2,"IsForcedUpdate":false,)"
                          R"("IsAPPDownLoad":false,"ApkState":0,"ServState":1,"ResURL":")" +
                              server.ResUrl() + "\"}");
  // The run is limited by time instead of frames: at 60 frames a second, 3 seconds are about 180
  // frames, while the slowed bundles are still on their way.
  const Result r = RunQuarle("play --game " + (build / "demo-game-production").string() + " --data " + dir.Str() +
                             "/data --server " + server.BaseUrl() + " --trust-ca " +
                             (build / "demo-tls" / "ca.pem").string() + " --fps 60 --seconds 3");
  EXPECT_EQ(r.status, 3) << r.output;
  // The number of finished files may be 0, but the total must start with a digit from 1 to 9.
  // "downloading 0 of 7 files" matches and "downloading 0 of 0 files" does not.
  const std::regex closing(R"(\[Warning\] quarle play: the start did not complete: downloading [0-9]+ of [1-9][0-9]* files)");
  EXPECT_TRUE(std::regex_search(r.output, closing)) << r.output;
}

TEST(QuarlePlayTest, TheSceneTreeShowsClickPathsAndAMissedClickNamesTheNearest) {
  quarle::testing::TempDir dir;
  const std::string game = (quarle::testing::SourceDir() / "samples" / "demo").string();
  // Both lines act on frame 2. The clicked path lacks the last letter of TxtInfo, so the click has
  // to miss and the message has to offer the full name.
  dir.Write("tree.txt", "2 tree\n2 click UICanvas/VersionCheckUI/TxtInf\n");
  const Result r = RunQuarle("play --game " + game + " --data " + dir.Str() + "/data --frames 3 --fps 200" +
                             " --tree 3 --script " + dir.Str() + "/tree.txt");
  ASSERT_EQ(r.status, 3) << "three frames end the run before the start completes\n" << r.output;
  EXPECT_NE(r.output.find("scene tree at frame 2:\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("scene tree at the end of frame 3:\n"), std::string::npos) << r.output;
  // The leading line break ties UICanvas to the start of a line, which shows it as a root; the
  // child checked next is indented by two spaces.
  EXPECT_NE(r.output.find("\nUICanvas  ["), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("  UICanvas/VersionCheckUI/Logo  (inactive)  [Image]\n"), std::string::npos);
  EXPECT_NE(r.output.find("click: no active object at UICanvas/VersionCheckUI/TxtInf; nearest: "
                          "UICanvas/VersionCheckUI/TxtInfo"),
            std::string::npos)
      << r.output;
}

TEST(QuarlePlayTest, TheLogLevelHidesLinesBelowIt) {
  quarle::testing::TempDir dir;
  const std::string game = (quarle::testing::SourceDir() / "samples" / "demo").string();
  const std::string run = "play --game " + game + " --data " + dir.Str() + "/data --frames 2 --fps 200";
  // This run is the control: it shows that the arguments do produce the channel line, without
  // which its absence at the error level would prove nothing.
  const Result all = RunQuarle(run + " --log-level debug");
  ASSERT_EQ(all.status, 3) << "two frames end the run before the start completes\n" << all.output;
  EXPECT_NE(all.output.find("Channel info:"), std::string::npos);
  const Result errors = RunQuarle(run + " --log-level error --log " + dir.Str() + "/log.txt");
  ASSERT_EQ(errors.status, 3) << errors.output;
  EXPECT_EQ(errors.output.find("Channel info:"), std::string::npos) << errors.output;
  // The level has to hold for the log file as well as for the console output.
  EXPECT_EQ(quarle::testing::ReadFile(dir.Path() / "log.txt").find("Channel info:"), std::string::npos);
  const Result bad = RunQuarle(run + " --log-level loud");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("--log-level is debug, info, warning or error, not 'loud'"), std::string::npos);
}

}  // namespace
}  // namespace quarle
