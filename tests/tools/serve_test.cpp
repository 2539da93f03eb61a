// The resource host and version server in-process, with real requests on loopback: files under
// /res/ and nothing outside the folder, the reply file read again per request, every fault kind,
// https with the demo authority, the log lines and the concurrency counts.

#include "tools/serve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>

#include "engine/crypto/md5.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_support.h"
#include "tests/tools/serve_test_client.h"

namespace quarle::tools {
namespace {

namespace fs = std::filesystem;
using quarle::testing::TempDir;
using testing::Fetch;
using testing::Fetched;
using testing::FetchOptions;
using testing::LoadClient;
using testing::LoadOptions;

// The tests also spell this size out as "10000" in lengths, log lines and timings, so they must
// change together. It is not a multiple of 1024, which keeps the body's last byte apart from the
// last byte of a full KiB in the corrupt test.
constexpr std::size_t kBundleSize = 10000;
// Searched for in each answer of the path tests, so it must not occur in an ordinary error text.
constexpr const char* kSecret = "outside the served folder";
constexpr const char* kReply = R"({"Version":"1.0.3","ResURL":"http://127.0.0.1/res/"})";

// Bytes that differ from one position to the next, so a shifted or cut body never passes.
std::string BundleBytes() {
  // A linear congruential generator with a fixed seed gives the same bytes on every run. The
  // unsigned state wraps modulo 2^32, and the shift by 24 takes its top byte, since the low bits
  // of such a generator repeat after short periods.
  std::string bytes(kBundleSize, '\0');
  std::uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

// The certificates and keys come from the build folder, so they must have been made there before
// the https tests run.
fs::path DemoTls(const char* name) { return quarle::testing::BuildDir() / "demo-tls" / name; }

// GoogleTest builds a new fixture for each test, so the folder, the log and the request counts
// start fresh. A test normally calls Serve first, because Url and Get read the address from
// server_, which is null until then.
class ServeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineLog::SetConsole(false);
    bundle_ = BundleBytes();
    dir_.Write("root/ui/a.brund3d", bundle_);
    dir_.Write("root/ABFiles.txt", "1|1.0.3\nui/a.brund3d|x|10000\n");
    dir_.Write("root/empty.bin", "");
    // Written beside root, not in it, so a single step up from the served folder would reach it.
    dir_.Write("secret.txt", kSecret);
    // A relative link target is resolved from the link's own folder: ../secret.txt leaves root,
    // while ui/a.brund3d on the next line stays inside it.
    fs::create_symlink("../secret.txt", Root() / "out.brund3d");
    fs::create_symlink("ui/a.brund3d", Root() / "in.brund3d");
    dir_.Write("reply.json", kReply);
  }

  fs::path Root() const { return dir_.Path() / "root"; }

  ServeOptions Options() {
    ServeOptions options;
    options.root = Root();
    options.replyFile = dir_.Path() / "reply.json";
    // The callback can run on a server thread while the test thread reads log_, hence the lock. It
    // captures this, so the fixture has to outlive any server given these options.
    options.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      log_.push_back(line);
    };
    return options;
  }

  // Calling this again replaces the server: the new one is constructed, the old one destroyed, and
  // only then is the new one started. References returned earlier dangle from that point, and the
  // counts begin again.
  ResourceServer& Serve(ServeOptions options) {
    server_ = std::make_unique<ResourceServer>(std::move(options));
    server_->Start();
    return *server_;
  }
  // Serve() with no argument lands here, and the empty text parses to a plan that spoils nothing.
  ResourceServer& Serve(const std::string& faults = "") {
    ServeOptions options = Options();
    options.faults = FaultPlan::Parse(faults, "faults.txt");
    return Serve(std::move(options));
  }

  // `path` starts with '/'.
  std::string Url(const std::string& path) const {
    // BaseUrl ends in a slash and path begins with one, so one is cut. A doubled slash would
    // change the path that is requested, and the tests expect such paths to be refused.
    const std::string base = server_->BaseUrl();
    return base.substr(0, base.size() - 1) + path;
  }
  Fetched Get(const std::string& path, const FetchOptions& options = {}) { return Fetch(Url(path), options); }

  // Returns a copy made under the lock, so the caller can walk the lines while the server still
  // adds to them.
  std::vector<std::string> Log() {
    std::lock_guard lock(logMutex_);
    return log_;
  }

  TempDir dir_;
  std::string bundle_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
  // Declared last and so destroyed first, while the folder, the log and its mutex that the
  // server's callback uses still exist.
  std::unique_ptr<ResourceServer> server_;
};

TEST_F(ServeTest, FilesOfTheFolderAreServedUnderResWithTheirLength) {
  Serve();
  struct Case {
    std::string path;
    std::string method;
    long status;
    std::string body;
    std::string length;
  };
  // The index is 29 bytes: 8 for "1|1.0.3" with its newline and 21 for the second line. HEAD must
  // announce the 10000 bytes of the file yet send none, and a query must not take part in finding
  // the file.
  const std::vector<Case> cases = {
      {"/res/ui/a.brund3d", "GET", 200, bundle_, "10000"},
      {"/res/ABFiles.txt", "GET", 200, "1|1.0.3\nui/a.brund3d|x|10000\n", "29"},
      {"/res/empty.bin", "GET", 200, "", "0"},
      // A link that stays inside the folder is followed.
      {"/res/in.brund3d", "GET", 200, bundle_, "10000"},
      {"/res/ui/a.brund3d", "HEAD", 200, "", "10000"},
      {"/res/ui/a.brund3d?v=2", "GET", 200, bundle_, "10000"},
  };
  for (const Case& c : cases) {
    const Fetched got = Get(c.path, FetchOptions().Method(c.method));
    ASSERT_EQ(got.code, CURLE_OK) << c.method << " " << c.path;
    EXPECT_EQ(got.status, c.status) << c.method << " " << c.path;
    // Compared inside EXPECT_TRUE so that a failure prints the size and not 10000 raw bytes.
    EXPECT_TRUE(got.body == c.body) << c.method << " " << c.path << ": " << got.body.size() << " bytes";
    EXPECT_EQ(got.Header("content-length"), c.length) << c.method << " " << c.path;
  }
}

TEST_F(ServeTest, MissingFilesFoldersAndOtherPathsAreNotFound) {
  Serve();
  // A folder is answered like a missing file, with or without the final slash; there is no
  // listing.
  const std::vector<std::pair<std::string, long>> cases = {
      {"/res/missing.brund3d", 404},     {"/res/ui", 404}, {"/res/", 404}, {"/other", 404}, {"/res", 404},
      {"/VersionServer/Version/x", 404},
  };
  for (const auto& [path, status] : cases) {
    const Fetched got = Get(path);
    EXPECT_EQ(got.status, status) << path;
    // Error answers need a length too, so that a client on a kept-alive connection knows where the
    // body ends.
    EXPECT_FALSE(got.Header("content-length").empty()) << path;
  }
  // The file exists, so the refusal is about the method: POST is accepted for the version path but
  // not under /res/.
  EXPECT_EQ(Get("/res/ui/a.brund3d", FetchOptions().Method("POST")).status, 405);
}

TEST_F(ServeTest, NoPathReachesOutsideTheFolder) {
  Serve();
  // The encoded forms turn into dots, slashes and backslashes only once decoded (%2e is a dot, %2f
  // a slash, %5c a backslash), so the path has to be judged after decoding. Malformed paths give
  // 400.
  const std::vector<std::pair<std::string, long>> cases = {
      {"/res/../secret.txt", 400},
      {"/res/ui/../../secret.txt", 400},
      {"/res/%2e%2e/secret.txt", 400},
      {"/res/ui/%2E%2E/%2E%2E/secret.txt", 400},
      {"/res/..%2fsecret.txt", 400},
      {"/res/..%5csecret.txt", 400},
      {"/res/ui\\..\\..\\secret.txt", 400},
      {"/res//etc/passwd", 400},
      {"/res/%2fetc/passwd", 400},
      {"/res/./ABFiles.txt", 400},
      {"/res/ABFiles.txt%00.png", 400},
      // A link that leads out of the folder is as good as missing.
      {"/res/out.brund3d", 404},
  };
  for (const auto& [path, status] : cases) {
    // By default libcurl folds dot segments before sending, so /res/../secret.txt would leave as
    // /secret.txt and never test the server's own check. AsIs is there to keep the path as
    // written.
    const Fetched got = Get(path, FetchOptions().AsIs());
    ASSERT_EQ(got.code, CURLE_OK) << path;
    EXPECT_EQ(got.status, status) << path;
    // Checked apart from the status, because an error answer could still carry the file's text.
    EXPECT_EQ(got.body.find(kSecret), std::string::npos) << path;
  }
}

TEST_F(ServeTest, TheReplyFileIsReadAgainOnEveryRequestForPostAndGet) {
  Serve();
  const std::string path = "/VersionServer/Version?v=1.0.2&pf=Android&channel=Test002&deviceId=d1";
  struct Step {
    std::string reply;
    std::string type;
  };
  // The content type follows what the file holds: a JSON object and a JSON array are both sent as
  // JSON, a bare word as plain text.
  const std::vector<Step> steps = {
      {kReply, "application/json; charset=utf-8"},
      {R"([{"name":"com.example.game"}])", "application/json; charset=utf-8"},
      {"error", "text/plain; charset=utf-8"},
  };
  for (const Step& step : steps) {
    // Rewritten under the running server; a reply cached at the start or after the first request
    // would fail the second step.
    dir_.Write("reply.json", step.reply);
    for (const std::string method : {"POST", "GET"}) {
      const Fetched got = Get(path, FetchOptions().Method(method));
      EXPECT_EQ(got.status, 200) << method;
      EXPECT_EQ(got.body, step.reply) << method;
      EXPECT_EQ(got.Header("content-type"), step.type) << method;
    }
  }
  // Three replies by two methods make six. The count is asked for without the query, so requests
  // that differ only there share one count.
  EXPECT_EQ(server_->Hits("/VersionServer/Version"), 6);

  // Losing the file after the start fails the request with a 500 that names the file, and the
  // server itself keeps running.
  fs::remove(dir_.Path() / "reply.json");
  const Fetched missing = Get(path, FetchOptions().Method("POST"));
  EXPECT_EQ(missing.status, 500);
  EXPECT_NE(missing.body.find("reply file"), std::string::npos) << missing.body;
  EXPECT_NE(missing.body.find("reply.json"), std::string::npos) << missing.body;
}

TEST_F(ServeTest, StatusFaultsAnswerTheChosenAttemptsThenTheFileComes) {
  Serve("/res/ui/a.brund3d 1-2 status 503\n/VersionServer/Version 2 status 500\n");
  const std::vector<long> resource = {503, 503, 200, 200};
  for (std::size_t i = 0; i < resource.size(); ++i) {
    const Fetched got = Get("/res/ui/a.brund3d");
    EXPECT_EQ(got.status, resource[i]) << "attempt " << i + 1;
    // Only a 200 carries the file; a status fault sends its own body.
    if (got.status == 200) {
      EXPECT_TRUE(got.body == bundle_) << "attempt " << i + 1;
    }
  }
  // The rule names the bare path, yet requests with ?v=1 match it, and only the second is spoiled.
  const std::vector<long> version = {200, 500, 200};
  for (std::size_t i = 0; i < version.size(); ++i)
    EXPECT_EQ(Get("/VersionServer/Version?v=1", FetchOptions().Method("POST")).status, version[i])
        << "attempt " << i + 1;
  // Other paths keep their own count and are not spoiled.
  EXPECT_EQ(Get("/res/ABFiles.txt").status, 200);
  // Spoiled requests count as well: two answered 503 and two with the file make 4.
  EXPECT_EQ(server_->Hits("/res/ui/a.brund3d"), 4);
  EXPECT_EQ(server_->Hits("/VersionServer/Version"), 3);
  EXPECT_EQ(server_->Hits("/res/ABFiles.txt"), 1);
}

TEST_F(ServeTest, DropSendsTheFullLengthThenClosesMidBody) {
  Serve("/res/ui/a.brund3d 2 drop 4096\n");
  EXPECT_TRUE(Get("/res/ui/a.brund3d").body == bundle_);

  const Fetched dropped = Get("/res/ui/a.brund3d");
  // libcurl reports a partial file when the connection closes before Content-Length bytes have
  // arrived, here 4096 of 10000. A server that announced only 4096 would look like a success.
  EXPECT_EQ(dropped.code, CURLE_PARTIAL_FILE);
  EXPECT_EQ(dropped.Header("content-length"), "10000");
  EXPECT_TRUE(dropped.body == bundle_.substr(0, 4096)) << dropped.body.size() << " bytes";

  // Attempt 3 is whole again, so the drop must not harm anything beyond its own connection.
  EXPECT_TRUE(Get("/res/ui/a.brund3d").body == bundle_);
}

TEST_F(ServeTest, ThePlayersRequestSeesADroppedBodyAsATransportError) {
  // With drop 0 the headers still go out but no body byte follows, the smallest case of a cut
  // transfer.
  Serve("/res/ui/a.brund3d * drop 0\n");
  auto request = engine::WebRequest::Get(server_->ResUrl() + "ui/a.brund3d");
  request->Send();
  ASSERT_TRUE(engine::testing::PumpUntil([&] { return request->isDone(); }));
  // This is libcurl's own text for CURLE_PARTIAL_FILE.
  EXPECT_EQ(request->error(), "Transferred a partial file");
  EXPECT_TRUE(request->data().empty());
  engine::WebRequestSystem::Shutdown();
}

TEST_F(ServeTest, CorruptKeepsTheLengthButChangesTheDigest) {
  Serve("/res/ui/a.brund3d 1 corrupt\n");
  const Fetched corrupt = Get("/res/ui/a.brund3d");
  ASSERT_EQ(corrupt.code, CURLE_OK);
  EXPECT_EQ(corrupt.status, 200);
  ASSERT_EQ(corrupt.body.size(), bundle_.size());
  // Status and length are both right here, so a client can notice the damage only by checking the
  // digest.
  EXPECT_NE(engine::Md5::ToHex(engine::Md5::Of(corrupt.body)), engine::Md5::ToHex(engine::Md5::Of(bundle_)));
  // The last byte of every KiB, and the last byte of the body, are inverted; nothing else.
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < bundle_.size(); ++i)
    if (corrupt.body[i] != bundle_[i]) changed.push_back(i);
  std::vector<std::size_t> expected;
  // Positions 1023, 2047 and so on up to 9215 make nine, and 9999 is added after the loop for ten
  // in all. With a size that is a multiple of 1024 the last position would be listed twice.
  for (std::size_t i = 1023; i < bundle_.size(); i += 1024) expected.push_back(i);
  expected.push_back(bundle_.size() - 1);
  EXPECT_EQ(changed, expected);

  EXPECT_TRUE(Get("/res/ui/a.brund3d").body == bundle_);
}

TEST_F(ServeTest, SlowAndDelayedAnswersTakeAtLeastTheirTime) {
  struct Case {
    std::string rule;
    // The body leaves no faster than the rate: all but the last twentieth of a second's worth.
    double leastSeconds;
  };
  // At 10000 bytes a second a twentieth is 500 bytes, so at least 9500 bytes are paced, which
  // takes 0.95 s. At 40000 it is 2000 bytes, leaving 8000 / 40000 = 0.2 s.
  const std::vector<Case> cases = {
      {"/res/ui/a.brund3d * slow 10000", (10000.0 - 500.0) / 10000.0},
      {"/res/ui/a.brund3d * slow 40000", (10000.0 - 2000.0) / 40000.0},
      {"/res/ui/a.brund3d * delay 300", 0.3},
  };
  for (const Case& c : cases) {
    Serve(c.rule);
    const Fetched got = Get("/res/ui/a.brund3d");
    EXPECT_EQ(got.code, CURLE_OK) << c.rule;
    EXPECT_TRUE(got.body == bundle_) << c.rule;
    // Only a lower bound is checked, as a busy machine can make any transfer slower.
    EXPECT_GE(got.seconds, c.leastSeconds) << c.rule;
  }
}

TEST_F(ServeTest, SlowTransfersRunInParallelAndTheMostInFlightIsCountedPerFolder) {
  constexpr int kClients = 8;
  // The slow rule holds each answer open for about a second, long enough for all eight to overlap.
  // Unslowed, some could finish before others began.
  Serve("/res/* * slow 10000\n");
  std::vector<std::thread> clients;
  // Sized before the threads start: each writes only its own element, so no lock is needed as long
  // as the vector is not resized.
  std::vector<Fetched> results(kClients);
  // i is captured by value, since the loop changes it while the threads run.
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&, i] { results[i] = Get(i % 2 == 0 ? "/res/ui/a.brund3d" : "/res/in.brund3d"); });
  for (auto& client : clients) client.join();
  for (const Fetched& got : results) {
    EXPECT_TRUE(got.code == CURLE_OK && got.body == bundle_);
    std::printf("%f\n", got.seconds);
  }

  // The argument is a path prefix, and requests count under the path that was asked for.
  // in.brund3d links to ui/a.brund3d but is not counted below /res/ui/, so that folder peaks at 4
  // of the 8.
  EXPECT_EQ(server_->MaxInFlight("/res/"), kClients);
  EXPECT_EQ(server_->MaxInFlight("/"), kClients);
  EXPECT_EQ(server_->MaxInFlight("/res/ui/"), kClients / 2);
  EXPECT_EQ(server_->MaxInFlight("/res/ui/a.brund3d"), kClients / 2);
  EXPECT_EQ(server_->MaxInFlight("/VersionServer/"), 0);
  // A client can have its whole body a moment before the server marks the transfer as ended, so
  // this waits for zero. The peaks above cannot fall, so they are read directly.
  EXPECT_TRUE(engine::testing::WaitUntil([&] { return server_->InFlight("/res/") == 0; }));
  EXPECT_EQ(server_->Hits("/res/ui/a.brund3d") + server_->Hits("/res/in.brund3d"), kClients);
}

TEST_F(ServeTest, AClientThatLeavesMidBodyLeavesTheServerServing) {
  for (const bool https : {false, true}) {
    ServeOptions options = Options();
    // At 2000 bytes a second the 10000 bytes need about five seconds, far beyond the time the
    // client allows, so it is sure to leave mid-body.
    options.faults = FaultPlan::Parse("/res/ui/a.brund3d * slow 2000\n", "faults.txt");
    if (https) {
      options.tlsCert = DemoTls("server.pem");
      options.tlsKey = DemoTls("server.key");
    }
    Serve(std::move(options));
    const auto trust = FetchOptions().Trust(DemoTls("ca.pem").string());
    // Within is applied to a copy, so the follow-up request with trust has no time limit.
    EXPECT_EQ(Get("/res/ui/a.brund3d", FetchOptions(trust).Within(300)).code, CURLE_OPERATION_TIMEDOUT);
    // The server's writes now fail (a broken pipe, which must not end the process) until it
    // gives the transfer up.
    EXPECT_TRUE(engine::testing::WaitUntil([&] { return server_->InFlight("/res/") == 0; })) << https;
    EXPECT_EQ(Get("/res/ABFiles.txt", trust).status, 200) << https;
  }
}

TEST_F(ServeTest, StopEndsSlowDelayedAndLongAnswersAtOnce) {
  // 8 << 20 is 8 MiB, 8388608 bytes. A reader taking 1024 a second would need 8192 s, well over
  // two hours.
  dir_.Write("root/big.bin", std::string(8 << 20, 'b'));
  Serve("/res/ui/a.brund3d * slow 100\n/VersionServer/Version * delay 600000\n");
  // The client threads fill these two, so they may be read only after the joins below.
  Fetched slow;
  Fetched delayed;
  std::thread slowClient([&] { slow = Get("/res/ui/a.brund3d"); });
  std::thread delayedClient([&] { delayed = Get("/VersionServer/Version"); });
  // A plain body to a client that hardly reads: the server's write waits on the client, and
  // would go on waiting until its ten-second write timeout.
  LoadOptions reader;
  reader.bytesPerSecond = 1024;
  LoadClient longBody(Url("/res/big.bin"), reader);
  // An idle keep-alive connection, which holds a worker thread too.
  LoadOptions idle;
  idle.holdIdle = true;
  LoadClient idleClient(Url("/res/ABFiles.txt"), idle);
  // The three in flight are the slow, the delayed and the long answer. The idle client's answer
  // has already ended, so it is not among them and is checked through Started.
  ASSERT_TRUE(engine::testing::WaitUntil(
      [&] { return server_->InFlight("/") == 3 && longBody.Started() && idleClient.Started(); }));
  // Time for the long body to fill the socket buffers between them.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  server_->Stop();
  // The slow body would take 100 s, the delay 10 minutes, the long body hours.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // No waiting here, unlike in the other tests: once Stop returns, no answer may still be running.
  EXPECT_EQ(server_->InFlight("/"), 0);
  slowClient.join();
  delayedClient.join();
  // The client had the headers and their full length, so being cut off shows up as a partial file.
  EXPECT_EQ(slow.code, CURLE_PARTIAL_FILE);
  EXPECT_LT(slow.body.size(), bundle_.size());
}

TEST_F(ServeTest, FaultsCanBeReplacedWhileTheServerRuns) {
  Serve("/res/ABFiles.txt * status 404\n");
  EXPECT_EQ(Get("/res/ABFiles.txt").status, 404);
  // Replacing the plan does not reset the attempt counts. The 404 was attempt 1, so the next
  // request is attempt 2, before the new rule starts, and the one after it is attempt 3 and gets
  // 502.
  server_->SetFaults(FaultPlan::Parse("/res/ABFiles.txt 3- status 502\n", "faults.txt"));
  EXPECT_EQ(Get("/res/ABFiles.txt").status, 200);
  EXPECT_EQ(Get("/res/ABFiles.txt").status, 502);
}

TEST_F(ServeTest, OneLogLinePerRequestWithPathStatusBytesAttemptAndFault) {
  ServeOptions options = Options();
  // Only attempts 1 and 3 are spoiled, so the order of the requests below decides which line each
  // one produces.
  options.faults = FaultPlan::Parse("/res/ui/a.brund3d 1 status 503\n/res/ui/a.brund3d 3 drop 4096\n", "f");
  options.logFile = dir_.Path() / "serve.log";
  Serve(std::move(options));
  Get("/res/ui/a.brund3d");
  Get("/res/ui/a.brund3d");
  Get("/res/ui/a.brund3d");
  Get("/res/ui/a.brund3d", FetchOptions().Method("HEAD"));
  Get("/VersionServer/Version?v=1.0.2&pf=Android", FetchOptions().Method("POST"));
  Get("/res/../secret.txt", FetchOptions().AsIs());
  // Stopping first ends the answers still open, so their lines are in the log before it is read.
  server_->Stop();

  const std::string time = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )";
  // The bytes are those of the body actually sent: the drop logs 4096 though it announced 10000,
  // and HEAD logs 0. HEAD raises the attempt count like GET, and the query is logged although
  // counting ignores it. Sizes of error bodies are left open as \d+.
  const std::vector<std::string> expected = {
      time + R"(GET /res/ui/a\.brund3d 503 \d+ attempt=1 fault=status 503)",
      time + R"(GET /res/ui/a\.brund3d 200 10000 attempt=2)",
      time + R"(GET /res/ui/a\.brund3d 200 4096 attempt=3 fault=drop 4096)",
      time + R"(HEAD /res/ui/a\.brund3d 200 0 attempt=4)",
      time + R"(POST /VersionServer/Version\?v=1\.0\.2&pf=Android 200 )" +
          std::to_string(std::strlen(kReply)) + " attempt=1",
      time + R"(GET /res/\.\./secret\.txt 400 \d+ attempt=1)",
  };
  // A line is written when its answer ends; a dropped connection's line may come after the
  // next request's on a loaded machine, so each expected line is looked for among all of them.
  const std::vector<std::string> lines = Log();
  ASSERT_EQ(lines.size(), expected.size());
  for (const std::string& pattern : expected) {
    const std::regex line(pattern);
    // regex_match must cover the whole line, so the pattern for attempt 2 fails if a fault is
    // appended to it. Exactly one match also rules out duplicates.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return std::regex_match(l, line); }),
              1)
        << pattern;
  }

  // The file must hold the same lines in the same order as the callback received them.
  std::string file;
  for (const std::string& line : lines) file += line + "\n";
  EXPECT_EQ(quarle::testing::ReadFile(dir_.Path() / "serve.log"), file);
}

TEST_F(ServeTest, HttpsWithTheDemoCertificateIsTrustedOnlyThroughTheDemoAuthority) {
  ServeOptions options = Options();
  options.tlsCert = DemoTls("server.pem");
  options.tlsKey = DemoTls("server.key");
  Serve(std::move(options));
  ASSERT_TRUE(server_->BaseUrl().starts_with("https://127.0.0.1:")) << server_->BaseUrl();

  const Fetched trusted = Get("/res/ui/a.brund3d", FetchOptions().Trust(DemoTls("ca.pem").string()));
  ASSERT_EQ(trusted.code, CURLE_OK) << curl_easy_strerror(trusted.code);
  EXPECT_TRUE(trusted.body == bundle_);
  const Fetched localhost = Fetch("https://localhost:" + std::to_string(server_->Port()) + "/res/ABFiles.txt",
                                  FetchOptions().Trust(DemoTls("ca.pem").string()));
  EXPECT_EQ(localhost.code, CURLE_OK) << curl_easy_strerror(localhost.code);
  EXPECT_EQ(localhost.status, 200);

  // Same server and file without the demo authority: the handshake must fail, which shows that the
  // successes above came from Trust.
  EXPECT_EQ(Get("/res/ui/a.brund3d").code, CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(ServeTest, ThePlayersRequestsReadTheReplyAndAResourceOverHttps) {
  ServeOptions options = Options();
  options.tlsCert = DemoTls("server.pem");
  options.tlsKey = DemoTls("server.key");
  Serve(std::move(options));
  // A static setting shared by all player requests in the process. It is set before either request
  // is sent and emptied at the end so that later tests do not inherit it.
  engine::WebRequest::SetTrustedCaFile(DemoTls("ca.pem").string());
  auto version =
      engine::WebRequest::Post(server_->BaseUrl() + "VersionServer/Version?v=1.0.2&pf=Android", "", "");
  auto bundle = engine::WebRequest::Get(server_->ResUrl() + "ui/a.brund3d");
  version->Send();
  bundle->Send();
  // Both requests are under way together, and the checks wait until both are done.
  ASSERT_TRUE(engine::testing::PumpUntil([&] { return version->isDone() && bundle->isDone(); }));
  EXPECT_EQ(version->error(), "");
  EXPECT_EQ(version->text(), kReply);
  EXPECT_EQ(bundle->error(), "");
  EXPECT_TRUE(bundle->text() == bundle_);
  engine::WebRequestSystem::Shutdown();
  engine::WebRequest::SetTrustedCaFile("");
}

TEST_F(ServeTest, AServerThatCannotStartSaysWhy) {
  // Keeps its port for the whole test, so the "port taken" case has a real conflict, and it is
  // asked for a file at the end.
  ResourceServer holder(Options());
  holder.Start();
  dir_.Write("garbage.pem", "not a certificate");
  struct Case {
    std::string name;
    std::function<void(ServeOptions&)> change;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing root", [&](ServeOptions& o) { o.root = dir_.Path() / "nowhere"; }, "no folder at"},
      {"a file as root", [&](ServeOptions& o) { o.root = dir_.Path() / "secret.txt"; }, "no folder at"},
      {"certificate alone", [](ServeOptions& o) { o.tlsCert = DemoTls("server.pem"); }, "both a certificate"},
      {"bad certificate",
       [&](ServeOptions& o) {
         // The key is a good one, so the garbage certificate is the only reason to refuse.
         o.tlsCert = dir_.Path() / "garbage.pem";
         o.tlsKey = DemoTls("server.key");
       },
       "cannot be used"},
      {"port taken", [&](ServeOptions& o) { o.port = holder.Port(); }, "cannot listen on 127.0.0.1:"},
      {"foreign address", [](ServeOptions& o) { o.bind = "192.0.2.1"; }, "cannot listen on 192.0.2.1"},
      {"log folder missing", [&](ServeOptions& o) { o.logFile = dir_.Path() / "no/such/log"; }, "log file"},
  };
  // Each round starts from working options and spoils one thing. The server is constructed outside
  // the try, so bad options must pass the constructor and be refused by Start with a ServeError.
  for (const Case& c : cases) {
    ServeOptions options = Options();
    c.change(options);
    ResourceServer server(std::move(options));
    try {
      server.Start();
      ADD_FAILURE() << c.name << ": started";
    } catch (const ServeError& e) {
      // The message is searched for anywhere in the text, as the real one also carries details
      // such as paths and ports.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // The holder was never disturbed.
  EXPECT_EQ(Fetch(holder.BaseUrl() + "res/ABFiles.txt").status, 200);
}

}  // namespace
}  // namespace quarle::tools
