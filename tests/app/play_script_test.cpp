// quarle play --script and --server: the script's grammar, a scripted editor run of the packed
// sample game whose hot-fix code logs what reaches it, and the version server override.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/quarle_process.h"
#include "tests/support/test_support.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

// Serves two ways: passed to the program as its --game folder, and read by the editor fixture
// below as the source of the Android bundles it copies.
fs::path PackedGame() { return BuildDir() / "demo-game"; }

// Builds the argument string for RunQuarle. The data folder lies inside `dir`, so runs that share
// one TempDir share their data too; `extra` comes last and carries the options a test varies.
std::string Play(const TempDir& dir, const std::string& extra) {
  return "play --game " + PackedGame().string() + " --data " + dir.Str() + "/data " + extra;
}

// Runs the whole program once per bad line instead of calling a parser, so the exit status, the
// message and the absence of any frame are checked together.
TEST(QuarlePlayScriptTest, ABadLineIsRefusedBeforeTheFirstFrameWithItsFileAndLine) {
  struct Case {
    std::string line;    // written as line 3, after a comment and a good line
    std::string reason;  // what follows "<file>:3: "
  };
  // Where a word is missing altogether the message quotes an empty one: `40 focus` ends in got ''.
  // A touch's finger may be left out, but a given one must be 0 to 9, so `10 10 10` fails on its
  // third number.
  const std::vector<Case> cases = {
      {"30 key sideways escape", "a key goes 'down' or 'up', got 'sideways'"},
      {"30 key down", "'key down' needs a key: escape (or back), return, space, backspace"},
      {"30 key down f13", "unknown key 'f13'"},
      {"30 key up escape now", "'key up escape' takes nothing more, got 'now'"},
      {"40 focus away", "focus is 'lost' or 'gained', got 'away'"},
      {"40 focus", "focus is 'lost' or 'gained', got ''"},
      {"90 click", "click needs the path of a scene object"},
      {"90 click UICanvas//Button", "the click path 'UICanvas//Button' has an empty element"},
      {"90 click /UICanvas/Button", "the click path '/UICanvas/Button' has an empty element"},
      {"95 touch press 10 10", "a touch goes 'down', 'move' or 'up', got 'press'"},
      {"95 touch down 10", "a touch needs its y in screen pixels, got ''"},
      {"95 touch move ten 10", "a touch needs its x in screen pixels, got 'ten'"},
      {"95 touch move 10 1e9", "a touch needs its y in screen pixels, got '1e9'"},
      {"95 touch up 10 10 10", "a touch's finger is 0 to 9, got '10'"},
      {"95 touch up 10 10 1 now", "'touch up ... 1' takes nothing more, got 'now'"},
      {"100 screenshot", "screenshot needs the file to save the picture in"},
      {"200 quit now", "'quit' takes nothing more, got 'now'"},
      {"soon quit", "expected a frame number or 'on', got 'soon'"},
      {"-5 key down escape", "expected a frame number or 'on', got '-5'"},
      {"12 SDKMgr.", "expected [object.]handler after frame 12"},
      {"on NoSuchClass.Call OnSdkMessage", "unknown Java class 'NoSuchClass'"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const fs::path script =
        dir.Write("script.txt", "# scripted\n1 key down escape\n" + c.line + "\n9 quit\n");
    const QuarleResult r = RunQuarle(Play(dir, "--frames 50 --script " + script.string()));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(script.string() + ":3: " + c.reason), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("frame 1: key down escape"), std::string::npos) << "no frame ran";
  }

  // The first bad line is the one named, whichever reader found it.
  const fs::path two = dir.Write("two.txt", "1 focus gone\n2 7up\n");
  EXPECT_NE(RunQuarle(Play(dir, "--script " + two.string())).output.find(two.string() + ":1: focus is"),
            std::string::npos);
  const fs::path other = dir.Write("other.txt", "1 7up\n2 focus gone\n");
  EXPECT_NE(RunQuarle(Play(dir, "--script " + other.string())).output.find(other.string() + ":1: expected"),
            std::string::npos);
  // The file is itself bad and would give status 2 on its own, so the message below is what proves
  // that the pair of options was refused.
  const QuarleResult both =
      RunQuarle(Play(dir, "--script " + two.string() + " --native-messages " + two.string()));
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.output.find("give --script or --native-messages, not both"), std::string::npos);
}

// An editor run reads the bundles and the hot-fix assembly from the development folders
// beside its working directory.
class ScriptedEditorRun : public ::testing::Test {
 protected:
  // Lays out bin and Product side by side, since Run starts the program in bin. The parent folders
  // must exist before the copies, because fs::copy creates only the last folder of its target.
  void SetUp() override {
    fs::create_directories(work.Path() / "bin");
    fs::create_directories(work.Path() / "Product" / "AssetBundles");
    fs::copy(PackedGame() / "StreamingAssets" / "Android",
             work.Path() / "Product" / "AssetBundles" / "Android", fs::copy_options::recursive);
    fs::copy(BuildDir() / "Product" / "ILR", work.Path() / "Product" / "ILR", fs::copy_options::recursive);
  }
  // The frame limit in `extra` is only an upper bound, as a script may quit sooner. The fixed name
  // script.txt is what the tests look for in front of the line numbers in the log.
  QuarleResult Run(const std::string& script, const std::string& extra = "--frames 400") {
    const fs::path file = work.Write("script.txt", script);
    return RunQuarle(Play(work, "--editor --fps 100 --script " + file.string() + " " + extra),
                     work.Path() / "bin");
  }
  // Holds the script, the data folder and the copied development folders. GoogleTest makes a new
  // fixture object for each test, so none of it carries over.
  TempDir work;
};

TEST_F(ScriptedEditorRun, TheBackKeyAndFocusReachTheHotFixCodeAsTheScriptSays) {
  const QuarleResult r =
      Run("# before the entry point ran: nothing reaches the hot-fix code\n"
          "1 key down escape\n"
          "2 click UICanvas/VersionCheckUI\n"
          "2 key up escape\n"
          "2 focus lost\n"
          "3 focus gained\n"
          "# long after it: each reaches it once\n"
          "150 key down escape\n"
          "152 key up escape\n"
          "160 focus lost\n"
          "161 focus gained\n"
          "170 click UICanvas/NoSuchScreen/Button\n"
          "172 touch down 540.5 960\n"
          "173 touch move 600 900 0\n"
          "173 touch down 100 100 1\n"
          "175 touch up 100 100 1\n"
          "176 touch up 600 900\n"
          "177 key down leftarrow\n"
          "180 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_NE(r.output.find("HotFix_Quarle started"), std::string::npos) << r.output;
  // The script presses escape in frames 1 and 150, yet one call is expected: the early press must
  // be dropped, not kept until the hot-fix code is ready.
  EXPECT_EQ(r.Count("ILRMainCall.BackPress"), 1) << r.output;
  // Of the four focus lines the early pair must add nothing, and the pair in frames 160 and 161
  // accounts for the single call.
  EXPECT_EQ(r.Count("ILRMainCall.OnFocus"), 1) << r.output;
  EXPECT_EQ(r.Count("ILRMainCall.OnApplicationQuit"), 1) << r.output;
  EXPECT_NE(r.output.find("script.txt:12: click: no active object at UICanvas/NoSuchScreen/Button"),
            std::string::npos)
      << "a path that names nothing is logged, and the run goes on";
  // The version check screen is up from the first frame, over the whole canvas: the finger
  // lands on it, and neither an error nor a warning says otherwise.
  EXPECT_NE(r.output.find("script.txt:3: frame 2: click UICanvas/VersionCheckUI"), std::string::npos)
      << r.output;
  // The colon after the path matters: the frame line just checked holds the same words without it,
  // and would match otherwise.
  EXPECT_EQ(r.output.find("click UICanvas/VersionCheckUI:"), std::string::npos) << r.output;
  // Fingers go down, move and lift in the frames their lines name.
  EXPECT_NE(r.output.find("script.txt:13: frame 172: touch down 540.5 960 finger 0"), std::string::npos)
      << r.output;
  // Finger 1 goes down while finger 0 is still held, from frame 172 to 176. Lines that give no
  // finger are logged as finger 0.
  EXPECT_NE(r.output.find("script.txt:15: frame 173: touch down 100 100 finger 1"), std::string::npos);
  EXPECT_NE(r.output.find("script.txt:17: frame 176: touch up 600 900 finger 0"), std::string::npos);
  EXPECT_NE(r.output.find("script.txt:18: frame 177: key down leftarrow"), std::string::npos);
  // 180 is the frame of the quit line, well short of the 400 that Run allows by default.
  EXPECT_NE(r.output.find("quarle play: 180 frames"), std::string::npos)
      << "quit ends the run after its frame";
}

TEST(QuarlePlayServerTest, TheServerOverrideIsCheckedAndNamedInTheStartupLine) {
  TempDir dir;
  // A production channel on a bare game folder: the start-up component and nothing else.
  TempDir production;
  production.Write("Resources/ch.txt", "Taptap");
  production.Write("app.json", R"({"version":"1.0.3"})");
  production.Write("Scenes/Main.json",
                   R"({"name":"Main","objects":[{"name":"Main","components":[{"type":"Main"}]}]})");
  // With a single frame the start cannot complete, so the exit status tells the outcomes apart: 2
  // means the URL was refused, 3 that it was accepted and the run ended too early.
  const auto play = [&](const fs::path& game, const std::string& server) {
    return RunQuarle("play --game " + game.string() + " --data " + dir.Str() + "/data --frames 1 --server " +
                     server);
  };

  // Each URL breaks the rule in its own way: another scheme, no closing slash, no scheme, no host,
  // and a query, which is refused even though it ends in a slash.
  for (const std::string bad : {"ftp://127.0.0.1/", "http://127.0.0.1:8090", "127.0.0.1:8090/", "http:///",
                                "http://127.0.0.1:8090/v?x=1/"}) {
    const QuarleResult r = play(PackedGame(), bad);
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.output.find("the server URL must be an absolute http(s) URL ending in \"/\""),
              std::string::npos)
        << bad << "\n"
        << r.output;
  }

  // Plain http is accepted for this game, and a path after the port is allowed as long as it ends
  // in a slash.
  const QuarleResult dev = play(PackedGame(), "http://127.0.0.1:9999/quarle/");
  EXPECT_EQ(dev.status, 3) << "one frame: the start did not complete\n" << dev.output;
  EXPECT_NE(dev.output.find("HTTPServer:http://127.0.0.1:9999/quarle/"), std::string::npos) << dev.output;

  // The URL is well formed, so it passes the check above; the channel in ch.txt is what gets it
  // refused.
  const QuarleResult refused = play(production.Path(), "http://127.0.0.1:9999/");
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("the production channel Taptap talks to its version server over https only"),
            std::string::npos)
      << refused.output;
  EXPECT_EQ(refused.output.find("HTTPServer:"), std::string::npos) << "the start-up line is not written";

  // The same production folder with an https URL gets past the check, which shows that the refusal
  // came from the scheme and not from the bare game folder.
  const QuarleResult https = play(production.Path(), "https://127.0.0.1:9443/");
  EXPECT_EQ(https.status, 3) << https.output;
  EXPECT_NE(https.output.find("HTTPServer:https://127.0.0.1:9443/"), std::string::npos) << https.output;
}

}  // namespace
}  // namespace quarle::testing
