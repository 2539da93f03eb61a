// A device killed in the middle of an update: what it leaves in the persistent folder, and the
// next start that finishes the update from there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/crypto/md5.h"
#include "tests/app/quarle_process.h"
#include "tests/app/resource_list_file.h"
#include "tests/support/test_support.h"
#include "tools/serve.h"

namespace quarle::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The header and the entries of a list file.
std::pair<std::string, std::vector<ListEntry>> ReadList(const fs::path& path) {
  ResourceList list = ReadResourceList(path);
  return {list.header, list.entries};
}

// Starts `quarle <args>` with its output in `log`; the caller kills or waits for it.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
  const std::string exe = (BuildDir() / "app" / "quarle").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST(InterruptedUpdateTest, AKillLeavesOnlyVerifiedFilesUnderListedNamesAndTheNextStartFinishesTheUpdate) {
  TempDir dir;
  const fs::path remote = BuildDir() / "demo-remote";
  const fs::path tls = BuildDir() / "demo-tls";
  const fs::path platform = dir.Path() / "data" / "Android";
  const auto [remoteHeader, remoteEntries] = ReadList(remote / "ABFiles.txt");

  // The hot-fix assembly's bundle crawls in at 500 bytes a second: the update is in the middle
  // of it when the process is killed.
  const std::string slowPath = "/res/data/hotfix/hotfix_quarle.bytes.brund3d";
  tools::ServeOptions options;
  options.root = remote;
  options.replyFile = dir.Path() / "reply.json";
  options.tlsCert = tls / "server.pem";
  options.tlsKey = tls / "server.key";
  options.faults = tools::FaultPlan::Parse(slowPath + " * slow 500\n", "faults");
  tools::ResourceServer server(std::move(options));
  server.Start();
  dir.Write("reply.json", R"({"Platform":"Android","AppVersion":"1.0.3","ResVersion":2,"ResURL":")" +
                              server.ResUrl() + R"("})");
  const std::vector<std::string> play = {"play",
                                         "--game",
                                         (BuildDir() / "demo-game-production").string(),
                                         "--data",
                                         (dir.Path() / "data").string(),
                                         "--server",
                                         server.BaseUrl(),
                                         "--trust-ca",
                                         (tls / "ca.pem").string(),
                                         "--fps",
                                         "60",
                                         "--seconds",
                                         "30"};

  const pid_t first = Spawn(play, dir.Path() / "first.log");
  ASSERT_GT(first, 0);
  // Killed once the other files are stored and the list was saved while running.
  const bool midway =
      WaitFor([&] { return fs::exists(platform / "ABFiles.txt") && server.InFlight(slowPath) == 1; }, 20s);
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  ASSERT_TRUE(midway) << ReadFile(dir.Path() / "first.log");

  const auto [savedHeader, savedEntries] = ReadList(platform / "ABFiles.txt");
  EXPECT_EQ(savedHeader, "0|") << "a list saved while the update ran";
  EXPECT_EQ(savedEntries.size(), remoteEntries.size());
  // What each file cost so far, and whether it is there: stored, or left in the package.
  std::map<std::string, std::pair<int, bool>> before;
  for (const ListEntry& entry : savedEntries) {
    const fs::path path = platform / entry.file;
    before[entry.file] = {server.Hits("/res/" + entry.file), entry.inPackage || fs::exists(path)};
    if (!fs::exists(path)) continue;
    EXPECT_EQ(engine::Md5::ToHex(engine::Md5::OfFile(path)), entry.md5) << entry.file << " is torn";
  }
  EXPECT_FALSE(fs::exists(platform / "data/hotfix/hotfix_quarle.bytes.brund3d"))
      << "the bundle in flight never appears under its name";

  // The next start, on a network that works again, finds the list unfinished, keeps the files
  // that are stored as listed, fetches only the others and completes the update.
  server.SetFaults({});
  auto args = play;
  args.back() = "8";
  const pid_t second = Spawn(args, dir.Path() / "second.log");
  int status = 0;
  ::waitpid(second, &status, 0);
  const std::string secondLog = ReadFile(dir.Path() / "second.log");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << secondLog;
  EXPECT_NE(secondLog.find("全部需要重新下载"), std::string::npos) << secondLog;
  EXPECT_NE(secondLog.find("热更完成"), std::string::npos) << secondLog;
  EXPECT_NE(secondLog.find("HotFix_Quarle started"), std::string::npos) << secondLog;
  int kept = 0;
  for (const auto& [file, was] : before) {
    const auto [hits, there] = was;
    EXPECT_EQ(server.Hits("/res/" + file), hits + (there ? 0 : 1)) << file << (there ? " was there" : " was not");
    kept += there && fs::exists(platform / file) ? 1 : 0;
  }
  EXPECT_GT(kept, 0);
  EXPECT_NE(secondLog.find("Kept " + std::to_string(kept) + " stored files that match the remote list"),
            std::string::npos)
      << secondLog;
  const auto [finalHeader, finalEntries] = ReadList(platform / "ABFiles.txt");
  EXPECT_EQ(finalHeader, remoteHeader);
  // Every entry as the host lists it; the ones the package holds unchanged stay there.
  ASSERT_EQ(finalEntries.size(), remoteEntries.size());
  for (std::size_t i = 0; i < finalEntries.size(); ++i) {
    const ListEntry& entry = finalEntries[i];
    EXPECT_EQ(entry.md5, remoteEntries[i].md5) << entry.file;
    if (entry.inPackage) continue;
    EXPECT_EQ(engine::Md5::ToHex(engine::Md5::OfFile(platform / entry.file)), entry.md5) << entry.file;
  }

  // And the list it left is one the start after that accepts as it is.
  args.back() = "3";
  const QuarleResult third = RunQuarle([&] {
    std::string line;
    for (const std::string& a : args) line += "'" + a + "' ";
    return line;
  }());
  EXPECT_EQ(third.status, 0) << third.output;
  EXPECT_NE(third.output.find("设置更新完成"), std::string::npos) << third.output;
}

TEST(InterruptedUpdateTest, ABundleKilledInFlightIsContinuedFromItsPartAtTheNextStart) {
  TempDir dir;
  const fs::path tls = BuildDir() / "demo-tls";
  const fs::path platform = dir.Path() / "data" / "Android";
  // The sample's remote copy with one large bundle more, which crawls in at 100 KB a second.
  const fs::path remote = dir.Path() / "remote";
  fs::copy(BuildDir() / "demo-remote", remote, fs::copy_options::recursive);
  std::string big(700000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
  dir.Write("remote/res/big.brund3d", big);
  std::ofstream(remote / "ABFiles.txt", std::ios::app)
      << "res/big.brund3d|" << engine::Md5::ToHex(engine::Md5::Of(std::string_view(big))) << "|" << big.size()
      << "|False|2\n";
  const std::string bigPath = "/res/res/big.brund3d";
  tools::ServeOptions options;
  options.root = remote;
  options.replyFile = dir.Path() / "reply.json";
  options.tlsCert = tls / "server.pem";
  options.tlsKey = tls / "server.key";
  options.faults = tools::FaultPlan::Parse(bigPath + " * slow 100000\n", "faults");
  std::mutex linesMutex;
  std::vector<std::string> bigLines;  // the server's lines for the large bundle
  options.log = [&](const std::string& line) {
    const std::lock_guard<std::mutex> lock(linesMutex);
    if (line.find(" " + bigPath + " ") != std::string::npos) bigLines.push_back(line);
  };
  tools::ResourceServer server(std::move(options));
  server.Start();
  dir.Write("reply.json", R"({"Platform":"Android","AppVersion":"1.0.3","ResVersion":2,"ResURL":")" +
                              server.ResUrl() + R"("})");
  std::vector<std::string> play = {"play",         "--game",  (BuildDir() / "demo-game-production").string(),
                                   "--data",       (dir.Path() / "data").string(),
                                   "--server",     server.BaseUrl(),
                                   "--trust-ca",   (tls / "ca.pem").string(),
                                   "--fps",        "60",
                                   "--seconds",    "30"};

  const pid_t first = Spawn(play, dir.Path() / "first.log");
  ASSERT_GT(first, 0);
  // Killed with a good part of the bundle in its part file, and the rest still on its way.
  const fs::path part = platform / "res/big.brund3d.part";
  const bool midway = WaitFor(
      [&] {
        std::error_code ec;
        return fs::file_size(part, ec) >= 200000 && !ec;
      },
      20s);
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  ASSERT_TRUE(midway) << ReadFile(dir.Path() / "first.log");
  const std::uintmax_t arrived = fs::file_size(part);
  ASSERT_LT(arrived, big.size());
  EXPECT_FALSE(fs::exists(platform / "res/big.brund3d")) << "the bundle in flight never appears under its name";
  {
    const std::lock_guard<std::mutex> lock(linesMutex);
    bigLines.clear();
  }

  server.SetFaults({});
  play.back() = "8";
  const pid_t second = Spawn(play, dir.Path() / "second.log");
  int status = 0;
  ::waitpid(second, &status, 0);
  const std::string secondLog = ReadFile(dir.Path() / "second.log");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << secondLog;
  EXPECT_NE(secondLog.find("热更完成"), std::string::npos) << secondLog;
  EXPECT_EQ(ReadFile(platform / "res/big.brund3d"), big);
  EXPECT_FALSE(fs::exists(part));
  // Asked for from where its part ended, and only that (the killed start's own request is
  // logged once the server sees its connection gone).
  const std::lock_guard<std::mutex> lock(linesMutex);
  ASSERT_FALSE(bigLines.empty());
  EXPECT_NE(bigLines.back().find(" 206 " + std::to_string(big.size() - arrived) + " "), std::string::npos)
      << bigLines.back();
}

}  // namespace
}  // namespace quarle::testing
