// `quarle play --plan` against the newer version on a local https host: it names what the
// update would download and why, downloads nothing and leaves the data folder as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/app/quarle_process.h"
#include "tests/support/test_support.h"
#include "tools/serve.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> FilesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadFile(e.path());
  return files;
}

TEST(PlanTest, APlanNamesEachDownloadWithItsReasonAndChangesNothing) {
  TempDir dir;
  tools::ServeOptions options;
  options.root = BuildDir() / "demo-remote";
  options.replyFile = dir.Path() / "reply.json";
  options.tlsCert = BuildDir() / "demo-tls" / "server.pem";
  options.tlsKey = BuildDir() / "demo-tls" / "server.key";
  tools::ResourceServer server(std::move(options));
  server.Start();
  dir.Write("reply.json",
            R"({"Platform":"Android","AppVersion":"1.0.3","ResVersion":2,"IsForcedUpdate":false,)"
            R"("IsAPPDownLoad":false,"ApkState":0,"ServState":1,"ResURL":")" +
                server.ResUrl() + "\"}");
  // A device that ran this version before and keeps a note of its own.
  dir.Write("data/v", "1.0.3");
  dir.Write("data/Android/note.txt", "kept");
  const auto before = FilesUnder(dir.Path() / "data");
  const std::string run = "play --game " + (BuildDir() / "demo-game-production").string() + " --data " +
                          dir.Str() + "/data --server " + server.BaseUrl() + " --trust-ca " +
                          (BuildDir() / "demo-tls" / "ca.pem").string() + " --update-key " +
                          (BuildDir() / "demo-signing" / "update-signing.pub").string() +
                          " --fps 60 --seconds 20";
  // A plan ends as soon as it is made; the time limit only bounds a host that never answers.
  const auto plan = RunQuarle(run + " --plan --seconds 30");
  ASSERT_EQ(plan.status, 0) << plan.output;
  EXPECT_NE(plan.output.find("plan: data/hotfix/hotfix_quarle.bytes.brund3d "), std::string::npos)
      << plan.output;
  EXPECT_NE(plan.output.find(" bytes (changed)"), std::string::npos) << plan.output;
  EXPECT_NE(plan.output.find(" bytes (new)"), std::string::npos) << plan.output;
  EXPECT_NE(plan.output.find("bytes to download from resource version 2"), std::string::npos) << plan.output;
  EXPECT_EQ(plan.output.find("HotFix_Quarle started"), std::string::npos) << "a plan runs no game code";
  EXPECT_EQ(FilesUnder(dir.Path() / "data"), before) << "the data folder is never changed";
  EXPECT_EQ(server.Hits("/res/data/hotfix/hotfix_quarle.bytes.brund3d"), 0) << "nothing is downloaded";
  EXPECT_EQ(server.Hits("/res/ABFiles.txt"), 1);

  // The update itself then fetches what the plan named.
  const auto update = RunQuarle(run + " --seconds 8");
  ASSERT_EQ(update.status, 0) << update.output;
  // A device that is up to date plans nothing.
  const auto again = RunQuarle(run + " --plan --seconds 30");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("plan: nothing to download"), std::string::npos) << again.output;
}

}  // namespace
}  // namespace quarle::testing
