// A stored bundle damaged on the device after it was verified: the start that meets it
// removes it and, when it held the hot-fix code, quits with a status of its own instead of
// crashing; the next start downloads only that bundle again and runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/app/quarle_process.h"
#include "tests/app/resource_list_file.h"
#include "tests/support/test_support.h"
#include "tools/serve.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

TEST(DamagedBundleTest, ADamagedStoredBundleIsRemovedAndTheNextStartDownloadsOnlyIt) {
  TempDir dir;
  const fs::path remote = BuildDir() / "demo-remote";
  const fs::path tls = BuildDir() / "demo-tls";
  tools::ServeOptions options;
  options.root = remote;
  options.replyFile = dir.Path() / "reply.json";
  options.tlsCert = tls / "server.pem";
  options.tlsKey = tls / "server.key";
  tools::ResourceServer server(std::move(options));
  server.Start();
  dir.Write("reply.json", R"({"Platform":"Android","AppVersion":"1.0.3","ResVersion":2,"ResURL":")" +
                              server.ResUrl() + R"("})");
  const fs::path data = dir.Path() / "data";
  const auto play = [&](int seconds) {
    return RunQuarle("play --game '" + (BuildDir() / "demo-game-production").string() + "' --data '" +
                     data.string() + "' --server " + server.BaseUrl() + " --trust-ca '" +
                     (tls / "ca.pem").string() + "' --seconds " + std::to_string(seconds));
  };
  const QuarleResult updated = play(4);
  ASSERT_EQ(updated.status, 0) << updated.output;
  const fs::path platform = data / "Android";
  const std::string list = ReadFile(platform / "ABFiles.txt");
  const fs::path good = dir.Path() / "good";
  fs::copy(platform, good, fs::copy_options::recursive);

  const std::string hotFix = "data/hotfix/hotfix_quarle.bytes.brund3d";
  // A screen the hot-fix code loads, downloaded by the update.
  const std::string notice = "ui/notice/noticeui.template.brund3d";
  const auto flip = [](std::string& b) {
    for (std::size_t i = b.size() / 3; i < b.size() / 3 + 64; ++i) b[i] = static_cast<char>(~b[i]);
  };
  struct Case {
    std::string name;
    std::string file;
    std::function<void(std::string&)> damage;
    int status;
  };
  const std::vector<Case> cases = {
      // Refused by the digest check before the runtime sees the assembly.
      {"hot-fix bundle cut short", hotFix, [](std::string& b) { b.resize(b.size() / 2); }, 1},
      {"hot-fix bundle with bytes changed", hotFix, flip, 1},
      // The bundle loader cannot open it, or cannot read the screen from it: the hot-fix code
      // goes on without that screen.
      {"screen bundle cut short", notice, [](std::string& b) { b.resize(100); }, 0},
      {"screen bundle with bytes changed", notice, flip, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(platform);
    fs::copy(good, platform, fs::copy_options::recursive);
    std::string bytes = ReadFile(platform / c.file);
    c.damage(bytes);
    dir.Write("data/Android/" + c.file, bytes);

    // Long enough for the hot-fix code to load its screens.
    const QuarleResult damaged = play(6);
    EXPECT_EQ(damaged.status, c.status) << damaged.output;
    EXPECT_EQ(damaged.Count("Damaged bundle " + c.file + " removed"), 1) << damaged.output;
    EXPECT_FALSE(fs::exists(platform / c.file));
    EXPECT_EQ(ReadResourceList(platform / "ABFiles.txt").header, "0|");
    if (c.status == 1) {
      EXPECT_EQ(damaged.Count("The hot-fix code cannot load; the game quits with status 1"), 1)
          << damaged.output;
    }

    std::map<std::string, int> hits;
    for (const ListEntry& entry : ReadResourceList(platform / "ABFiles.txt").entries)
      hits[entry.file] = server.Hits("/res/" + entry.file);
    const QuarleResult repaired = play(4);
    EXPECT_EQ(repaired.status, 0) << repaired.output;
    EXPECT_EQ(repaired.Count("HotFix_Quarle started"), 1) << repaired.output;
    for (const auto& [file, before] : hits)
      EXPECT_EQ(server.Hits("/res/" + file), before + (file == c.file ? 1 : 0)) << file;
    EXPECT_EQ(ReadFile(platform / "ABFiles.txt"), list);
    EXPECT_EQ(ReadFile(platform / c.file), ReadFile(good / c.file));
  }
}

}  // namespace
}  // namespace quarle::testing
