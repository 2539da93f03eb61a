// quarle play --watch: a copy of the sample game's sources is edited while the player runs it,
// as a developer saves in an editor (a new file renamed over the old one). The copy's code
// carries a probe whose every load has an id of its own and logs it from a task, a tween
// callback and its start, so the output shows which load is running, and whether any code of an
// unloaded load still runs.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/quarle_child.h"
#include "tests/app/saved_picture.h"
#include "tests/support/test_support.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The load's id, its edit number (the test bumps it to tell its saves apart) and three kinds
// of callbacks the framework holds.
const char* kProbe = R"(using System;
namespace HotFix_Quarle {
static class ReloadProbe {
  const int Edit = 0;
  static readonly string s_Id = Guid.NewGuid().ToString("N").Substring(0, 8);
  public static void Start() {
    CLog.Sys("probe " + s_Id + " started edit " + Edit);
    CTaskExtension.Run(Tick());
    DOTween.DelayedCall(0.25f, Tween);
  }
  static void Tween() {
    CLog.Sys("probe " + s_Id + " tween");
    DOTween.DelayedCall(0.25f, Tween);
  }
  static async CTask Tick() {
    for (int i = 0; i < 100000; i++) {
      await RoutineBase.WaitForSeconds(0.2f);
      CLog.Sys("probe " + s_Id + " tick");
    }
  }
}
}
)";

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// As an editor saves: the new text goes to a file beside, renamed over the old one.
void Save(const fs::path& file, const std::string& text) {
  const fs::path next = file.string() + ".new~";
  std::ofstream(next) << text;
  fs::rename(next, file);
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = Read(file);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
  Save(file, text.replace(at, from.size(), to));
}

// Lines of a probe whose load is not the one that started last, or that come after its
// domain was unloaded.
std::vector<std::string> LinesOfUnloadedCode(const std::string& output) {
  static const std::regex probe(R"(probe ([0-9a-f]{8}) (started|tick|tween))");
  std::vector<std::string> stale;
  std::string running;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("CLR domain HotFix_Quarle unloaded") != std::string::npos) running.clear();
    std::smatch m;
    if (!std::regex_search(line, m, probe)) continue;
    if (m[2] == "started")
      running = m[1];
    else if (m[1] != running)
      stale.push_back(line);
  }
  return stale;
}

// True once `fragment` is in the output at or after `from`; false after `budget`.
bool WaitAfter(const QuarleChild& play, const std::string& fragment, std::size_t from,
               std::chrono::milliseconds budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  while (play.Output().find(fragment, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

class WatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(BuildDir() / "demo-game", Game(), fs::copy_options::recursive);
    fs::create_directories(Src());
    fs::copy(SourceDir() / "samples" / "demo" / "hotfix", Src() / "hotfix", fs::copy_options::recursive);
    fs::copy(SourceDir() / "samples" / "demo" / "bundles", Src() / "bundles", fs::copy_options::recursive);
    fs::remove(Src() / "hotfix" / "CMakeLists.txt");
    fs::create_directories(work.Path() / "bin");
    std::ofstream(Src() / "hotfix" / "ReloadProbe.cs") << kProbe;
    Replace(Main(), "public static void Start() {", "public static void Start() {\n    ReloadProbe.Start();");
  }

  fs::path Game() const { return work.Path() / "game"; }
  fs::path Src() const { return work.Path() / "src"; }
  fs::path Main() const { return Src() / "hotfix" / "Main.cs"; }

  std::unique_ptr<QuarleChild> Play(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {
        "play",    "--game",       Game().string(), "--data", (work.Path() / "data").string(),
        "--watch", Src().string(), "--fps",         "60"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<QuarleChild>(args, ChildLimits{}, work.Path() / "bin");
  }

  TempDir work;
};

TEST_F(WatchRunTest, ASavedSourceReloadsTheCodeAndNothingOfTheOldCodeRunsAfterwards) {
  auto play = Play();
  ASSERT_TRUE(play->WaitFor("probe", 60s)) << play->Output();
  ASSERT_TRUE(play->WaitFor(" tick", 30s)) << play->Output();
  Replace(Main(), "CLog.Sys(\"HotFix_Quarle started\"", "CLog.Sys(\"HotFix_Quarle started again\"");
  ASSERT_TRUE(play->WaitFor("HotFix_Quarle started again", 30s)) << play->Output();
  ASSERT_TRUE(play->WaitFor("reloaded HotFix_Quarle in ", 30s)) << play->Output();
  const std::string output = play->Output();
  ASSERT_TRUE(play->WaitFor(" tween", 30s));
  play->Kill();

  const std::regex line(
      R"(reloaded HotFix_Quarle in \d+\.\d\d s: Main\.cs \(compile \d+\.\d\d s, pack 0\.00 s, )"
      R"(unload \d+\.\d\d s, load \d+\.\d\d s, start \d+\.\d\d s\))");
  EXPECT_TRUE(std::regex_search(output, line)) << output;
  EXPECT_EQ(LinesOfUnloadedCode(play->Output()), std::vector<std::string>{}) << play->Output();
  EXPECT_EQ(play->Output().find("ILRInvokeError"), std::string::npos) << play->Output();
}

TEST_F(WatchRunTest, ACompileErrorIsPrintedAndTheRunningCodeGoesOn) {
  auto play = Play();
  ASSERT_TRUE(play->WaitFor(" tick", 60s)) << play->Output();
  Replace(Main(), "s_Frames++;", "s_Frames++ +;");
  ASSERT_TRUE(play->WaitFor("the running code stays", 30s)) << play->Output();
  // Still the first load: its task ticks on after the failure.
  const bool ticked = WaitAfter(*play, " tick", play->Output().size(), 30s);
  const std::string output = play->Output();
  play->Kill();

  EXPECT_TRUE(ticked) << output;
  EXPECT_TRUE(std::regex_search(output, std::regex(R"(Main\.cs\(\d+,\d+\): error CS\d+: )"))) << output;
  EXPECT_EQ(output.find("reloaded HotFix_Quarle"), std::string::npos) << output;
  EXPECT_EQ(LinesOfUnloadedCode(output), std::vector<std::string>{}) << output;
}

// A run whose code does not compile at first waits for it instead of quitting, and ends as a
// run whose start completed once the fixed code has started.
TEST_F(WatchRunTest, ARunThatStartsWithACompileErrorStartsTheCodeOnceItCompiles) {
  Replace(Main(), "s_Frames++;", "s_Frames++ +;");
  auto play = Play();
  ASSERT_TRUE(play->WaitFor("error CS", 60s)) << play->Output();
  ASSERT_TRUE(play->WaitFor("cannot load assembly HotFix_Quarle.dll", 60s)) << play->Output();
  Replace(Main(), "s_Frames++ +;", "s_Frames++;");
  ASSERT_TRUE(play->WaitFor("started edit 0", 30s)) << play->Output();
  ASSERT_TRUE(play->WaitFor("reloaded HotFix_Quarle in ", 30s)) << play->Output();
  play->Signal(SIGTERM);
  EXPECT_EQ(play->Wait(30s), 0) << play->Output();
  EXPECT_EQ(play->Output().find("the start failed"), std::string::npos) << play->Output();
}

TEST_F(WatchRunTest, ASavedScreenIsRepackedAndTheReloadedCodeShowsIt) {
  const fs::path picture = work.Path() / "end.png";
  auto play = Play({"--screenshot", picture.string()});
  ASSERT_TRUE(play->WaitFor("screen loaded:, LoginUI(Clone)", 60s)) << play->Output();
  // A green bar along the login screen's left edge.
  Replace(Src() / "bundles" / "UI" / "Login" / "LoginUI.json", "\"children\": [",
          "\"children\": [\n    {\"name\": \"Bar\", \"rect\": {\"anchorMin\": [0, 0.4], \"anchorMax\": "
          "[0.05, 0.6], "
          "\"sizeDelta\": [0, 0]}, \"components\": [{\"type\": \"Image\", \"fields\": {\"color\": [0, 1, 0, "
          "1]}}]},");
  ASSERT_TRUE(play->WaitFor("reloaded HotFix_Quarle in ", 30s)) << play->Output();
  const std::string output = play->Output();
  // The new code's login screen has faded in once its visual tour shows.
  ASSERT_TRUE(WaitAfter(*play, "visual tour shown", output.find("reloaded HotFix_Quarle in "), 30s))
      << play->Output();
  play->Signal(SIGTERM);
  ASSERT_EQ(play->Wait(30s), 0) << play->Output();

  EXPECT_NE(output.find(": LoginUI.json (compile 0.00 s, pack "), std::string::npos) << output;
  const engine::PngImage image = ReadPicture(picture);
  const auto [r, g, b] = Rgb(image, image.width / 50, image.height / 2);
  EXPECT_TRUE(r < 40 && g > 215 && b < 40) << r << "," << g << "," << b << " in " << picture;
}

// Fifty reloads in one process, in each engine: no line ever comes from a load that was
// replaced, and the memory the process holds after the fiftieth reload is close to what it held
// after the fifth. Under the JIT it stays within a tenth (about 4 %). Under the interpreter each
// reload of the sample leaves about 90 KB of resident memory behind, native allocations inside
// the runtime (heaptrack finds them all below libmonosgen) and the allocator's slack around
// them; a domain that runs little leaves about 20 KB. That came to 10-15 % after 45 reloads
// (more on a loaded machine), so the interpreter's bound is 25 %: what the framework itself
// would keep of an old load (screens, tasks, handles, a bundle: a megabyte or more each time)
// still shows.
struct Engine {
  const char* name;
  std::vector<std::string> options;
  long boundPercent;
  friend void PrintTo(const Engine& engine, std::ostream* out) { *out << engine.name; }
};

class FiftyReloads : public WatchRunTest, public ::testing::WithParamInterface<Engine> {};

TEST_P(FiftyReloads, KeepTheMemoryAndNeverCallUnloadedCode) {
  auto play = Play(GetParam().options);
  ASSERT_TRUE(play->WaitFor("started edit 0", 60s)) << play->Output();
  long afterFifth = 0;
  for (int edit = 1; edit <= 50; ++edit) {
    Replace(Src() / "hotfix" / "ReloadProbe.cs", "const int Edit = " + std::to_string(edit - 1) + ";",
            "const int Edit = " + std::to_string(edit) + ";");
    ASSERT_TRUE(play->WaitFor("started edit " + std::to_string(edit), 60s)) << play->Output();
    if (edit == 5) afterFifth = ResidentKiB(play->Pid());
  }
  const long afterFiftieth = ResidentKiB(play->Pid());
  const std::string output = play->Output();
  play->Kill();

  ASSERT_GT(afterFifth, 0);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory in quarantine, so the process grows by design; here the
  // run shows that nothing touched memory of an unloaded load.
  (void)afterFiftieth;
#else
  EXPECT_LE(afterFiftieth, afterFifth + afterFifth * GetParam().boundPercent / 100)
      << afterFifth << " KiB after the 5th reload";
#endif
  EXPECT_EQ(output.find("AddressSanitizer"), std::string::npos) << output;
  EXPECT_EQ(LinesOfUnloadedCode(output), std::vector<std::string>{});
  EXPECT_EQ(output.find("ILRInvokeError"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Engines, FiftyReloads,
                         ::testing::Values(Engine{"Interpreter", {}, 25}, Engine{"Jit", {"--jit"}, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarle::testing
