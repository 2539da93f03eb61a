// docs/make-a-game.md is followed as written: every shell block, in order, in a folder of
// its own. It makes a second small game (not the sample), builds its hot-fix code, packs two
// versions, serves the second over https and brings an installed copy up to date.

#include <gtest/gtest.h>

#include <regex>

#include "tests/app/quarle_process.h"
#include "tests/support/test_support.h"

namespace quarle {
namespace {

using quarle::testing::ReadFile;

TEST(GuideTest, MakingAGameAsTheGuideSaysUpdatesItToItsSecondVersion) {
  const std::string guide = ReadFile(quarle::testing::SourceDir() / "docs/make-a-game.md");
  ASSERT_FALSE(guide.empty());
  std::string script =
      "set -euo pipefail\n"
      // A block that fails leaves no server of the guide's behind.
      "trap 'kill $(jobs -p) 2>/dev/null || true' EXIT\n";
  const std::regex block("```sh\\n([\\s\\S]*?)```");
  int blocks = 0;
  for (auto it = std::sregex_iterator(guide.begin(), guide.end(), block); it != std::sregex_iterator();
       ++it, ++blocks)
    script += (*it)[1].str() + "\n";
  ASSERT_GT(blocks, 5);
  quarle::testing::TempDir dir;
  dir.Write("guide.sh", script);
  const auto run = quarle::testing::RunCommand("cd " + dir.Str() + " && QUARLE='" +
                                               quarle::testing::SourceDir().string() + "' QUARLE_BUILD='" +
                                               quarle::testing::BuildDir().string() + "' bash guide.sh 2>&1");
  ASSERT_EQ(run.status, 0) << run.output;

  const auto hello = dir.Path() / "hello";
  const std::string first = ReadFile(hello / "play-v1.log"), second = ReadFile(hello / "play-v2.log");
  EXPECT_NE(first.find("Hello game started, version 1"), std::string::npos) << first;
  EXPECT_NE(second.find("Hello game started, version 2"), std::string::npos) << second;
  EXPECT_NE(second.find("Hello screen shown"), std::string::npos) << second;
  EXPECT_TRUE(std::filesystem::is_regular_file(hello / "v2.png"));
  // The report of the second pack names what a device at version 1 fetches.
  EXPECT_NE(ReadFile(hello / "report.json").find("\"downloadBytes\""), std::string::npos);
}

}  // namespace
}  // namespace quarle
