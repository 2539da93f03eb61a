// The resource host at the level of bytes on the wire, over raw loopback connections: heads it
// refuses rather than guesses at, bodies a POST may or may not have, methods it does not serve,
// single byte ranges, the stall fault, and clients that are slow on purpose.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log/engine_log.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_support.h"
#include "tests/tools/raw_http_client.h"
#include "tests/tools/serve_test_client.h"
#include "tools/serve.h"

namespace quarle::tools {
namespace {

using namespace std::chrono_literals;
using quarle::testing::TempDir;
using testing::ParseAnswer;
using testing::RawAnswer;
using testing::RawClient;
using testing::RawExchange;

// The range cases below spell their offsets as literals that assume this length (9990-9999 for the
// last ten bytes, 10000 as the first offset past the end), so a new value means new cases.
constexpr std::size_t kSize = 10000;
constexpr const char* kReply = R"({"ResVersion":2})";

// Serve() must run before Ask(), which reads the port from server_. SetUp only writes the files,
// so each test picks its own faults and options first.
class ServeHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineLog::SetConsole(false);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: offset 0 holds 0, while
    // offset 256 holds (1792 + 1) % 256 = 1. A slice served from the wrong offset therefore does
    // not compare equal by accident.
    for (std::size_t i = 0; i < kSize; ++i) bundle_ += static_cast<char>((i * 7 + i / 251) % 256);
    dir_.Write("root/ui/a.brund3d", bundle_);
    dir_.Write("reply.json", kReply);
  }

  // `change` runs after the defaults are filled in and before the server is built, so it can
  // override any of them. It is a plain function pointer, so the lambdas passed to it cannot
  // capture.
  ResourceServer& Serve(const std::string& faults = "", void (*change)(ServeOptions&) = nullptr) {
    ServeOptions options;
    options.root = dir_.Path() / "root";
    options.replyFile = dir_.Path() / "reply.json";
    options.faults = FaultPlan::Parse(faults, "faults.txt");
    options.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      log_.push_back(line);
    };
    if (change != nullptr) change(options);
    server_ = std::make_unique<ResourceServer>(std::move(options));
    server_->Start();
    return *server_;
  }

  RawAnswer Ask(const std::string& request) { return RawExchange(server_->Port(), request); }

  // Returns a copy taken under the lock, so a test can walk the lines while the server's callback
  // goes on adding more.
  std::vector<std::string> Log() {
    std::lock_guard lock(logMutex_);
    return log_;
  }

  TempDir dir_;
  std::string bundle_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
  // Declared last so that it is destroyed first: the log callback captures this fixture and uses
  // logMutex_ and log_, which must outlive the server.
  std::unique_ptr<ResourceServer> server_;
};

TEST_F(ServeHttpTest, HeadsThatCouldBeReadTwoWaysAreRefusedAndNotEchoed) {
  Serve();
  // The head is left open after Host, so each case appends its own fields and the blank line that
  // ends the head.
  const std::string post = "POST /VersionServer/Version HTTP/1.1\r\nHost: h\r\n";
  struct Case {
    std::string name;
    std::string request;
    int status;
  };
  const std::vector<Case> cases = {
      {"two lengths", post + "Content-Length: 0\r\nContent-Length: 5\r\n\r\nhello", 400},
      {"two equal lengths", post + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nhello", 400},
      {"length and chunked", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
      {"signed length", post + "Content-Length: +5\r\n\r\nhello", 400},
      {"unknown coding", post + "Transfer-Encoding: gzip\r\n\r\n", 501},
      {"folded field", post + "X-A: 1\r\n  2\r\n\r\n", 400},
      {"field without colon", post + "Nonsense\r\n\r\n", 400},
      {"space before colon", post + "Content-Length : 0\r\n\r\n", 400},
      {"no version", "GET /res/ui/a.brund3d\r\n\r\n", 400},
      {"another protocol", "GET /res/ui/a.brund3d HTTP/2.0\r\n\r\n", 505},
      {"not a path", "GET <b>x</b> HTTP/1.1\r\n\r\n", 400},
      {"bad escape", "GET /res/<b>%zz HTTP/1.1\r\n\r\n", 400},
      // A head that can be read, with a path that cannot be served: the connection could go on.
      {"path out of the folder", "GET /res/../<b>x</b> HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
      {"control byte", "GET /res/<b>%01 HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
      {"huge head", "GET /res/ui/a.brund3d HTTP/1.1\r\nX-Long: " + std::string(40000, 'x') + "\r\n\r\n", 431},
  };
  for (const Case& c : cases) {
    const RawAnswer got = Ask(c.request);
    EXPECT_EQ(got.status, c.status) << c.name;
    EXPECT_EQ(got.Header("connection"), "close") << c.name;
    // Several targets carry "<b>" as a marker. Finding it in the body would mean that the refusal
    // repeats the request's text as markup.
    EXPECT_EQ(got.body.find("<b>"), std::string::npos) << c.name << ": " << got.body;
    EXPECT_EQ(got.Header("content-length"), std::to_string(got.body.size())) << c.name;
  }
  // Each refusal is logged, and the server goes on serving.
  EXPECT_EQ(Log().size(), cases.size());
  EXPECT_EQ(Ask("GET /res/ui/a.brund3d HTTP/1.1\r\nConnection: close\r\n\r\n").body, bundle_);
}

TEST_F(ServeHttpTest, BodiesAndMethodsAreReadTheWayHttp11Says) {
  Serve();
  struct Case {
    std::string name;
    std::string request;
    int status;
    std::string body;
  };
  // An empty `body` means that the answer's body is not compared. The chunked case sends "abc" (3
  // bytes) and "de" (2 bytes, with an extension after the size), then the zero chunk and a trailer
  // field. All of that has to be consumed as one request.
  const std::vector<Case> cases = {
      {"POST without a length",
       "POST /VersionServer/Version HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", 200, kReply},
      {"POST with a chunked body",
       "POST /VersionServer/Version HTTP/1.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
       "3\r\nabc\r\n2;x=1\r\nde\r\n0\r\nTrailer: t\r\n\r\n",
       200, kReply},
      {"HTTP/1.0", "GET /VersionServer/Version HTTP/1.0\r\n\r\n", 200, kReply},
      // The body is announced and never sent: the answer must not wait for it.
      {"PUT", "PUT /res/ui/a.brund3d HTTP/1.1\r\nContent-Length: 100000\r\n\r\n", 405, ""},
      {"DELETE", "DELETE /res/ui/a.brund3d HTTP/1.1\r\n\r\n", 405, ""},
      {"POST of a file", "POST /res/ui/a.brund3d HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
       405, ""},
      {"POST too large", "POST /VersionServer/Version HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", 413, ""},
  };
  for (const Case& c : cases) {
    const RawAnswer got = Ask(c.request);
    EXPECT_EQ(got.status, c.status) << c.name;
    if (!c.body.empty()) {
      EXPECT_EQ(got.body, c.body) << c.name;
    }
  }
  // The fixture writes no file for /res/x, so the Allow field is expected whether or not the path
  // exists.
  EXPECT_EQ(Ask("PUT /res/x HTTP/1.1\r\n\r\n").Header("allow"), "GET, HEAD, POST");

  // Keep-alive: two requests on one connection, the second sent before the first answer.
  RawClient client(server_->Port());
  // Only the second request asks for the connection to be closed. If the server closed after the
  // first, the second answer would be missing.
  client.Send(
      "GET /VersionServer/Version HTTP/1.1\r\n\r\nPOST /VersionServer/Version HTTP/1.1\r\n"
      "Content-Length: 2\r\nConnection: close\r\n\r\n{}");
  const std::string both = client.Read();
  EXPECT_TRUE(client.Closed());
  const RawAnswer first = ParseAnswer(both);
  EXPECT_EQ(first.status, 200);
  // The first answer's parsed body runs on to the end of the input, so it holds the 16 bytes of
  // kReply and then the whole second answer. Cutting those 16 bytes leaves the second head at the
  // front.
  EXPECT_EQ(ParseAnswer(first.body.substr(std::strlen(kReply))).body, kReply);

  // A client that waits for a go-ahead before its body gets one.
  RawClient asking(server_->Port());
  asking.Send(
      "POST /VersionServer/Version HTTP/1.1\r\nContent-Length: 2\r\nExpect: 100-continue\r\n"
      "Connection: close\r\n\r\n");
  const std::string goAhead = "HTTP/1.1 100 Continue\r\n\r\n";
  // The body is held back until these 25 bytes have come, so the server cannot pass by simply
  // finding the body already there.
  EXPECT_EQ(asking.Read(goAhead.size()), goAhead);
  asking.Send("{}");
  const std::string answered = asking.Read();
  // Read returns the text from the start of the connection, so the go-ahead is cut off again. The
  // min keeps the offset inside a shorter answer, where substr would throw instead of letting the
  // comparison fail.
  EXPECT_EQ(ParseAnswer(answered.substr(std::min(goAhead.size(), answered.size()))).body, kReply);
}

TEST_F(ServeHttpTest, OneByteRangeIsServedExactlyAndOthersGetTheWholeFile) {
  Serve();
  const std::string size = std::to_string(kSize);
  const std::string etag = Ask("HEAD /res/ui/a.brund3d HTTP/1.1\r\nConnection: close\r\n\r\n").Header("etag");
  // The tag goes into an If-Range case below, which would prove nothing with an empty one.
  ASSERT_FALSE(etag.empty());
  struct Case {
    std::string fields;
    int status;
    std::string contentRange;
    std::size_t first;
    std::size_t length;
  };
  // `first` and `length` name the slice of bundle_ expected back. A suffix range counts from the
  // end: -100 starts at 10000 - 100 = 9900, and -99999 is longer than the file, so it starts at 0.
  // If-Range keeps the range only while its tag matches the file's; otherwise the whole file comes
  // with 200.
  const std::vector<Case> cases = {
      {"Range: bytes=0-99", 206, "bytes 0-99/" + size, 0, 100},
      {"Range: bytes=9990-", 206, "bytes 9990-9999/" + size, 9990, 10},
      {"Range: bytes=9999-9999", 206, "bytes 9999-9999/" + size, 9999, 1},
      // A range past the end is cut at the end.
      {"Range: bytes=100-999999999", 206, "bytes 100-9999/" + size, 100, 9900},
      {"Range: bytes=-100", 206, "bytes 9900-9999/" + size, 9900, 100},
      {"Range: bytes=-99999", 206, "bytes 0-9999/" + size, 0, kSize},
      {"Range: bytes=10000-", 416, "bytes */" + size, 0, 0},
      {"Range: bytes=20000-30000", 416, "bytes */" + size, 0, 0},
      {"Range: bytes=-0", 416, "bytes */" + size, 0, 0},
      // Several ranges, another unit or nonsense: the whole file.
      {"Range: bytes=0-1,5-6", 200, "", 0, kSize},
      {"Range: items=0-1", 200, "", 0, kSize},
      {"Range: bytes=5-1", 200, "", 0, kSize},
      {"Range: bytes=x-", 200, "", 0, kSize},
      {"Range: bytes=10-19\r\nIf-Range: " + etag, 206, "bytes 10-19/" + size, 10, 10},
      {"Range: bytes=10-19\r\nIf-Range: \"another\"", 200, "", 0, kSize},
  };
  for (const Case& c : cases) {
    const RawAnswer got =
        Ask("GET /res/ui/a.brund3d HTTP/1.1\r\n" + c.fields + "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(got.status, c.status) << c.fields;
    EXPECT_EQ(got.Header("content-range"), c.contentRange) << c.fields;
    // For 416 the slice fields are just zeros, and the error body is not compared.
    if (c.status == 416) continue;
    EXPECT_EQ(got.Header("content-length"), std::to_string(c.length)) << c.fields;
    // Compared inside EXPECT_TRUE so that a failure prints the size rather than thousands of
    // binary bytes.
    EXPECT_TRUE(got.body == bundle_.substr(c.first, c.length))
        << c.fields << ": " << got.body.size() << " bytes";
  }
  const RawAnswer head =
      Ask("HEAD /res/ui/a.brund3d HTTP/1.1\r\nRange: bytes=100-\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(head.status, 206);
  // HEAD announces the length the ranged GET would have, 10000 - 100, and sends no body.
  EXPECT_EQ(head.Header("content-length"), "9900");
  EXPECT_TRUE(head.body.empty());
}

TEST_F(ServeHttpTest, AStalledAnswerSendsItsHeadAndSomeBytesThenNothingUntilTheClientLeaves) {
  Serve("/res/ui/a.brund3d 1 stall 10\n");
  {
    RawClient client(server_->Port());
    client.Send("GET /res/ui/a.brund3d HTTP/1.1\r\n\r\n");
    // The byte limit can't be reached, so this read ends by its timeout. That silence is what
    // shows the stall.
    std::string got = client.Read(SIZE_MAX, 500ms);
    EXPECT_FALSE(client.Closed());
    const RawAnswer answer = ParseAnswer(got);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("content-length"), std::to_string(kSize));
    EXPECT_TRUE(answer.body == bundle_.substr(0, 10)) << answer.body.size();
    EXPECT_EQ(server_->InFlight("/res/"), 1);
  }
  // The client gave up: the server lets the answer go.
  EXPECT_TRUE(engine::testing::WaitUntil([&] { return server_->InFlight("/res/") == 0; }));
  // The fault line's 1 limits the stall to the first request, so this second one gets the complete
  // file.
  EXPECT_TRUE(Ask("GET /res/ui/a.brund3d HTTP/1.1\r\nConnection: close\r\n\r\n").body == bundle_);
}

TEST_F(ServeHttpTest, SlowClientsOfOneAddressLeaveEveryOtherClientServed) {
  // The limits are chosen against each other: four connections from each of five addresses make 20
  // admitted clients for 8 workers, so the last request passes only if waiting clients do not each
  // keep a worker. The long head timeout stops the endless heads from being dropped while the test
  // counts.
  Serve("/res/ui/a.brund3d * slow 1\n", [](ServeOptions& o) {
    o.workerThreads = 8;
    o.connectionsPerAddress = 4;
    o.headTimeout = 60s;
  });
  const int port = server_->Port();
  std::vector<std::unique_ptr<RawClient>> slow;
  // Slow bodies that would each hold a worker for hours, and heads that never end.
  for (int i = 0; i < 6; ++i) {
    slow.push_back(std::make_unique<RawClient>(port, "127.0.0.2"));
    slow.back()->Send("GET /res/ui/a.brund3d HTTP/1.1\r\n\r\n");
  }
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<RawClient>(port, "127.0.0." + std::to_string(3 + i % 4)));
    slow.back()->Send("GET /res/ui/a.brund3d HTTP/1.1\r\nX-Slow: 1\r\n");
  }
  int refused = 0;
  for (auto& client : slow) {
    // The start of the status line is enough here. An admitted client with an endless head gets
    // nothing and uses up the 200 ms, about 3.2 s for all 16, well inside the 60 s head timeout.
    const std::string& got = client->Read(20, 200ms);
    if (ParseAnswer(got).status == 503) ++refused;
  }
  // Four per address: two slow bodies and 24 endless heads were turned away.
  EXPECT_EQ(refused, 2 + 24);
  // The clients in `slow` are still alive here, so this request competes with every admitted
  // connection.
  const RawAnswer other = Ask("GET /VersionServer/Version HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(other.status, 200);
  EXPECT_EQ(other.body, kReply);
  int logged = 0;
  for (const std::string& line : Log())
    logged += line.find(" 503 0 attempt=- refused=127.0.0.") != std::string::npos;
  EXPECT_EQ(logged, refused);
}

TEST_F(ServeHttpTest, AHeadThatDoesNotArriveInTimeEndsTheConnection) {
  // The limit has to cover the head as a whole. A timer restarted by each arriving field would
  // never reach 300 ms with a field every 50 ms.
  Serve("", [](ServeOptions& o) { o.headTimeout = 300ms; });
  RawClient client(server_->Port());
  client.Send("GET /res/ui/a.brund3d HTTP/1.1\r\n");
  // One more field every 50 ms keeps the connection busy but never finishes the head.
  for (int i = 0; i < 200 && !client.Closed(); ++i) {
    client.Send("X-Line: " + std::to_string(i) + "\r\n");
    client.Read(SIZE_MAX, 50ms);
  }
  EXPECT_TRUE(client.Closed());
  // Status 0 is what parsing gives when no answer came: the connection is closed without a
  // response.
  EXPECT_EQ(ParseAnswer(client.Read()).status, 0);
}

}  // namespace
}  // namespace quarle::tools
