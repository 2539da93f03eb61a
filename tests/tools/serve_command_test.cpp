// `quarle serve` as a script runs it: the built executable in a process of its own, its port
// read from the first line it prints, requests answered and logged, a clean exit on SIGTERM or
// SIGINT, at once even while every worker is busy; bad arguments and faults files refused with
// the reason.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "tests/support/loopback_server.h"
#include "tests/support/test_support.h"
#include "tests/tools/serve_test_client.h"
#include "tools/serve.h"

namespace quarle::tools {
namespace {

using namespace std::chrono_literals;
using quarle::testing::TempDir;
using testing::Fetch;
using testing::FetchOptions;
using testing::LoadClient;
using testing::LoadOptions;

// The built `quarle serve` with the given options; stdout and stderr come through one pipe.
class ServeProcess {
 public:
  explicit ServeProcess(const std::vector<std::string>& options) {
    const std::string exe = (quarle::testing::BuildDir() / "app" / "quarle").string();
    std::vector<std::string> args = {exe, "serve"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    if (::posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }

  ~ServeProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  // The next line of output without its newline; empty when none comes within the budget.
  std::string ReadLine(std::chrono::milliseconds budget = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (buffer_.find('\n') == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return {};
    }
    const std::size_t end = buffer_.find('\n');
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    return line;
  }

  // Sends `signal` (none when 0), waits for the exit and returns its status, or -1 when the
  // process was killed or did not end within the budget. The output left is in Rest().
  int Finish(int signal = 0, std::chrono::milliseconds budget = 10s) {
    if (signal != 0) ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + budget;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(5ms);
    }
    pid_ = -1;
    while (ReadSome(1000)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // "http://127.0.0.1:PORT" (or https) from the first line; empty when it says something else.
  std::string ListeningOn() {
    std::string first = ReadLine(30s);
    std::smatch match;
    const std::regex startLine(R"(quarle serve: listening on (https?://127\.0\.0\.1:\d+)/)");
    if (!std::regex_match(first, match, startLine)) {
      buffer_.insert(0, first + "\n");
      return {};
    }
    return match[1];
  }

  const std::string& Rest() const { return buffer_; }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char chunk[4096];
    const ssize_t n = ::read(out_, chunk, sizeof(chunk));
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

class ServeCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("root/ABFiles.txt", "1|1.0.3\n");
    dir_.Write("reply.json", R"({"Version":"1.0.3"})");
  }
  std::vector<std::string> Options() const {
    return {"--root", (dir_.Path() / "root").string(), "--reply", (dir_.Path() / "reply.json").string()};
  }
  TempDir dir_;
};

TEST_F(ServeCommandTest, PrintsItsAddressServesLogsAndStopsCleanlyOnASignal) {
  const auto tls = quarle::testing::BuildDir() / "demo-tls";
  struct Case {
    int signal;
    bool https;
  };
  for (const Case& c : {Case{SIGTERM, false}, Case{SIGINT, false}, Case{SIGTERM, true}}) {
    const std::string name = std::string(strsignal(c.signal)) + (c.https ? " https" : " http");
    std::vector<std::string> options = Options();
    const std::string log = (dir_.Path() / "serve.log").string();
    options.insert(options.end(), {"--log", log});
    if (c.https)
      options.insert(options.end(), {"--tls", (tls / "server.pem").string(), (tls / "server.key").string()});
    ServeProcess serve(options);

    const std::string base = serve.ListeningOn();
    ASSERT_FALSE(base.empty()) << name << ": " << serve.Rest();
    EXPECT_TRUE(base.starts_with(c.https ? "https://" : "http://")) << name << ": " << base;

    const std::string ca = c.https ? (tls / "ca.pem").string() : "";
    const auto list = Fetch(base + "/res/ABFiles.txt", FetchOptions().Trust(ca));
    EXPECT_EQ(list.status, 200) << name << ": " << curl_easy_strerror(list.code);
    EXPECT_EQ(list.body, "1|1.0.3\n") << name;
    const auto reply =
        Fetch(base + "/VersionServer/Version?v=1.0.2&pf=Android", FetchOptions().Method("POST").Trust(ca));
    EXPECT_EQ(reply.body, R"({"Version":"1.0.3"})") << name;

    // A request's line is written when its answer ends, so the two lines may come in either
    // order; both are there before the server stops.
    const std::string logged = serve.ReadLine(30s) + "\n" + serve.ReadLine(30s) + "\n";
    ASSERT_EQ(serve.Finish(c.signal, 30s), 0) << name << ": " << serve.Rest();
    EXPECT_NE(logged.find(" GET /res/ABFiles.txt 200 8 attempt=1\n"), std::string::npos)
        << name << ": " << logged;
    EXPECT_NE(logged.find(" POST /VersionServer/Version?v=1.0.2&pf=Android 200 19 attempt=1\n"),
              std::string::npos)
        << name << ": " << logged;
    const std::string file = quarle::testing::ReadFile(log);
    for (const char* request :
         {" GET /res/ABFiles.txt 200 8 attempt=1", " POST /VersionServer/Version"})
      EXPECT_NE(file.find(request), std::string::npos) << name << ": " << file;
  }
}

TEST_F(ServeCommandTest, StopsAtOnceOnASignalWhileEveryWorkerIsBusy) {
  // Long bodies to clients that read slowly, slow answers and idle keep-alive connections,
  // more of them than the server has workers, so that some requests wait in its queue. A
  // signal must not wait for any of them to end.
  dir_.Write("root/big.bin", std::string(8 << 20, 'b'));
  dir_.Write("root/slow.bin", std::string(1 << 20, 's'));
  dir_.Write("faults.txt", "/res/slow.bin * slow 16384\n");
  struct Load {
    const char* path;
    long bytesPerSecond;
    bool holdIdle;
    int clients;
  };
  const Load loads[] = {
      {"/res/big.bin", 16 * 1024, false, 24},
      {"/res/slow.bin", 0, false, 8},
      {"/res/ABFiles.txt", 0, true, 8},
  };
  const int workers = ServeOptions{}.workerThreads;
  const auto tls = quarle::testing::BuildDir() / "demo-tls";
  for (const bool https : {false, true}) {
    std::vector<std::string> options = Options();
    options.insert(options.end(), {"--faults", (dir_.Path() / "faults.txt").string()});
    if (https)
      options.insert(options.end(), {"--tls", (tls / "server.pem").string(), (tls / "server.key").string()});
    ServeProcess serve(options);
    const std::string base = serve.ListeningOn();
    ASSERT_FALSE(base.empty()) << serve.Rest();

    std::vector<std::unique_ptr<LoadClient>> clients;
    for (const Load& load : loads) {
      LoadOptions loadOptions;
      loadOptions.bytesPerSecond = load.bytesPerSecond;
      loadOptions.holdIdle = load.holdIdle;
      if (https) loadOptions.caFile = (tls / "ca.pem").string();
      for (int i = 0; i < load.clients; ++i) {
        // Spread over several addresses: one address may not hold every worker.
        loadOptions.fromAddress = "127.0.0." + std::to_string(2 + clients.size() % 4);
        clients.push_back(std::make_unique<LoadClient>(base + load.path, loadOptions));
      }
    }
    const auto started = [&] {
      return std::count_if(clients.begin(), clients.end(), [](const auto& c) { return c->Started(); });
    };
    const char* name = https ? "https" : "http";
    ASSERT_TRUE(engine::testing::WaitUntil([&] { return started() >= workers; }, 30s))
        << name << ": " << started() << " of " << clients.size() << " served";
    // Time for the long bodies to fill the socket buffers, so that the server's writes wait.
    std::this_thread::sleep_for(200ms);

    // The bodies would take minutes; five seconds is only a bound that a loaded machine keeps.
    EXPECT_EQ(serve.Finish(SIGTERM, 5s), 0) << name << ": " << serve.Rest();
    // What the server had already queued in the kernel still trickles in: cut it short.
    for (const auto& client : clients) client->Release();
  }
}

TEST_F(ServeCommandTest, AnAnswer500CausedByTheReplyFileIsExplainedOnTheTerminal) {
  ServeProcess serve(Options());
  const std::string base = serve.ListeningOn();
  ASSERT_FALSE(base.empty()) << serve.Rest();
  std::filesystem::remove(dir_.Path() / "reply.json");
  EXPECT_EQ(Fetch(base + "/VersionServer/Version?v=1", FetchOptions().Method("POST")).status, 500);
  const std::string why = "quarle serve: answered 500 to POST /VersionServer/Version?v=1: the reply file " +
                          (dir_.Path() / "reply.json").string() + " cannot be read (No such file or directory)";
  std::string lines;
  for (int i = 0; i < 2; ++i) lines += serve.ReadLine(30s) + "\n";
  EXPECT_NE(lines.find(why + "\n"), std::string::npos) << lines;
  EXPECT_EQ(serve.Finish(SIGTERM, 30s), 0);
}

TEST_F(ServeCommandTest, BadArgumentsAndFaultsFilesAreRefusedWithTheReason) {
  dir_.Write("faults.txt", "/res/ABFiles.txt 1 status 503\n/res/x 1-2 explode\n");
  const std::string faults = (dir_.Path() / "faults.txt").string();
  struct Case {
    std::vector<std::string> extra;
    bool withOptions;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--faults", faults}, true, 2, faults + ":2: unknown fault 'explode'"},
      {{"--faults", (dir_.Path() / "none.txt").string()}, true, 2, "cannot read the faults file"},
      {{"--port", "http"}, true, 2, "--port needs a number from 0 to 65535, not 'http'"},
      {{"--port", "70000"}, true, 2, "--port needs a number from 0 to 65535"},
      {{"--tls", "cert.pem"}, true, 2, "--tls needs two values"},
      {{"--bogus", "1"}, true, 2, "unknown option '--bogus'"},
      {{"--reply", "r.json"}, false, 2, "--root and --reply are required"},
      {{"--root", "/nonexistent", "--reply", (dir_.Path() / "reply.json").string()}, false, 1,
       "no folder at /nonexistent"},
      // The reply is read on every request, but one that cannot be read at all is a mistake
      // to hear of before any client asks.
      {{"--root", (dir_.Path() / "root").string(), "--reply", (dir_.Path() / "none.json").string()}, false, 2,
       "quarle serve: the reply file " + (dir_.Path() / "none.json").string() + " cannot be read (No such file"},
      {{"--help"}, false, 0, "faults file: one rule a line"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options = c.withOptions ? Options() : std::vector<std::string>{};
    options.insert(options.end(), c.extra.begin(), c.extra.end());
    ServeProcess serve(options);
    EXPECT_EQ(serve.Finish(), c.status) << c.message << "\n" << serve.Rest();
    EXPECT_NE(serve.Rest().find(c.message), std::string::npos) << serve.Rest();
  }
}

}  // namespace
}  // namespace quarle::tools
