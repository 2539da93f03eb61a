#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/quarle_process.h"
#include "tests/support/test_support.h"

namespace quarle {
namespace {

using Result = quarle::testing::QuarleResult;
using quarle::testing::RunQuarle;

TEST(QuarlePlayTest, SampleGameWritesTheStartupLineResetsAndWritesTheVersionFile) {
  quarle::testing::TempDir data;
  const std::string game = (quarle::testing::SourceDir() / "samples" / "demo").string();
  const Result r = RunQuarle("play --game " + game + " --data " + data.Str() + " --frames 3 --fps 200");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Channel info:    Test002    TEST    DEV"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("是否为发布版:True   反射调用未绑定方法:True HTTPServer:"), std::string::npos);
  EXPECT_NE(r.output.find("UpdatePersistentData..."), std::string::npos);
  EXPECT_EQ(quarle::testing::ReadFile(data.Path() / "v"), "1.0.3");
  // A second run finds the same version: no reset.
  data.Write("Android/kept", "x");
  const Result again = RunQuarle("play --game " + game + " --data " + data.Str() + " --frames 1 --fps 200");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "Android/kept"));
}

TEST(QuarlePlayTest, NativeMessageScriptsAreDeliveredAtTheirFrameOrRejectedWithTheLine) {
  quarle::testing::TempDir dir;
  const std::string game = (quarle::testing::SourceDir() / "samples" / "demo").string();
  dir.Write("ok.txt", "# a purchase answer on the second frame\n2 OnBuySuccess {\"reciept\":\"r1\"}\n");
  const Result ok = RunQuarle("play --game " + game + " --data " + dir.Str() + "/data --frames 3 --fps 200" +
                              " --native-messages " + dir.Str() + "/ok.txt");
  EXPECT_EQ(ok.status, 0) << ok.output;
  // The start-up component made SDKMgr in the first frame; its handler reports the purchase.
  // The receipt itself stays out of the log.
  EXPECT_NE(ok.output.find("购买成功-----主工程代码  id:{\"reciept\":\"***\"}"), std::string::npos)
      << ok.output;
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
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"play --game /nonexistent --data " + data, "no game folder at /nonexistent"},
      {"play --data " + data, "--game and --data are required"},
      {"play --game . --data " + data + " --frames 2 --seconds 1", "give --frames or --seconds, not both"},
      {"play --game . --data " + data + " --fps fast", "needs a non-negative number"},
      {"play --game . --data " + data + " --screenshot shot.png@0", "frames count from 1"},
      {"play --game . --data " + data + " --script " + dir.Str() + "/none.txt", "none.txt"},
      {"play --game . --data " + dir.Str() + "/file", "is not a folder"},
      {"play --bogus", "unknown option: --bogus"},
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
  EXPECT_EQ(quarle::testing::ReadFile(dir.Path() / "file"), "x");
  EXPECT_EQ(RunQuarle("play --help").status, 0);
}

TEST(QuarlePlayTest, TheSceneTreeShowsClickPathsAndAMissedClickNamesTheNearest) {
  quarle::testing::TempDir dir;
  const std::string game = (quarle::testing::SourceDir() / "samples" / "demo").string();
  dir.Write("tree.txt", "2 tree\n2 click UICanvas/VersionCheckUI/TxtInf\n");
  const Result r = RunQuarle("play --game " + game + " --data " + dir.Str() + "/data --frames 3 --fps 200" +
                             " --tree 3 --script " + dir.Str() + "/tree.txt");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("scene tree at frame 2:\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("scene tree at the end of frame 3:\n"), std::string::npos) << r.output;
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
  const Result all = RunQuarle(run + " --log-level debug");
  ASSERT_EQ(all.status, 0) << all.output;
  EXPECT_NE(all.output.find("Channel info:"), std::string::npos);
  const Result errors = RunQuarle(run + " --log-level error --log " + dir.Str() + "/log.txt");
  ASSERT_EQ(errors.status, 0) << errors.output;
  EXPECT_EQ(errors.output.find("Channel info:"), std::string::npos) << errors.output;
  EXPECT_EQ(quarle::testing::ReadFile(dir.Path() / "log.txt").find("Channel info:"), std::string::npos);
  const Result bad = RunQuarle(run + " --log-level loud");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("--log-level is debug, info, warning or error, not 'loud'"), std::string::npos);
}

}  // namespace
}  // namespace quarle
