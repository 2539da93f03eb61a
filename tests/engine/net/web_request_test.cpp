// What a finished request reports: body, status, headers and error texts, over http, file://
// and https.

#include "engine/net/web_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/net/web_test_fixture.h"
#include "tests/support/test_support.h"

namespace quarle::engine::testing {
namespace {

using ::testing::Contains;
using ::testing::Pair;

TEST_F(WebRequestTest, GetDeliversBodyStatusAndHeadersLookedUpInAnyCase) {
  // Nothing is sent until SendAndWait, so headers can still be set and replaced here.
  auto request = WebRequest::Get(Url("/hello"));
  request->SetRequestHeader("X-Custom", "first");
  request->SetRequestHeader("x-custom", "second");  // replaces, names compare in any case
  SendAndWait(request);

  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello world");
  EXPECT_EQ(request->data().size(), 11u);
  EXPECT_EQ(request->downloadedBytes(), 11u);
  EXPECT_EQ(request->downloadProgress(), 1.0f);
  EXPECT_EQ(request->GetResponseHeader("x-QUARLE"), "42");
  EXPECT_EQ(request->GetResponseHeader("X-Multi"), "a, b");
  EXPECT_EQ(request->GetResponseHeader("X-Echo-Custom"), "second");
  // A header that did not arrive reads as an empty string, the same as one with an empty value.
  EXPECT_EQ(request->GetResponseHeader("X-Absent"), "");
  EXPECT_THAT(request->GetResponseHeaders(), Contains(Pair("Content-Type", "text/plain")));
}

TEST_F(WebRequestTest, PostSendsTheBodyAndContentType) {
  // The length is given because the text starts with a zero byte: without it the constructor would
  // stop there and the string would be empty.
  const std::string bytes("\x00\x01\xff\r\n", 5);
  struct Case {
    std::string name;
    std::shared_ptr<WebRequest> request;
    std::string body;
    std::string contentType;
  };
  std::vector<Case> cases = {
      {"text", WebRequest::Post(Url("/echo"), R"({"a":1})", "application/json"), R"({"a":1})",
       "application/json"},
      {"bytes",
       WebRequest::Post(Url("/echo"), std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "image/png"),
       bytes, "image/png"},
      // The version request: a POST with nothing in it.
      {"empty", WebRequest::Post(Url("/echo"), "", ""), "", "application/x-www-form-urlencoded"},
      // Large enough that curl would otherwise ask for "100 Continue" first.
      {"large", WebRequest::Post(Url("/echo"), std::string(3 << 20, 'L'), "application/octet-stream"),
       std::string(3 << 20, 'L'), "application/octet-stream"},
  };
  // The requests were built along with the table, through both the text and the byte overload of
  // Post, and are sent one after another here.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SendAndWait(c.request);
    EXPECT_EQ(c.request->error(), "");
    EXPECT_EQ(c.request->GetResponseHeader("X-Method"), "POST");
    // An empty type given to Post does not arrive as empty: the server sees the form type named in
    // the table.
    EXPECT_EQ(c.request->GetResponseHeader("X-Content-Type"), c.contentType);
    EXPECT_EQ(c.request->text(), c.body);
  }
}

TEST_F(WebRequestTest, HttpErrorStatusIsAnErrorThatKeepsTheBody) {
  struct Case {
    int code;
    std::string error;
  };
  // 399 and 400 sit on either side of the limit: from 400 up the status line becomes the error
  // text, while 399 and 201 leave it empty. The body is kept in both cases.
  for (const Case& c : {Case{404, "HTTP/1.1 404 Not Found"}, Case{500, "HTTP/1.1 500 Internal Server Error"},
                        Case{400, "HTTP/1.1 400 Bad Request"}, Case{399, ""}, Case{201, ""}}) {
    SCOPED_TRACE(c.code);
    auto request = WebRequest::Get(Url("/status/" + std::to_string(c.code)));
    SendAndWait(request);
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_EQ(request->text(), "status body");
  }
}

TEST_F(WebRequestTest, RedirectIsFollowedAndOnlyTheFinalResponseCounts) {
  auto request = WebRequest::Get(Url("/redirect"));
  SendAndWait(request);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello world");
  EXPECT_EQ(request->GetResponseHeader("X-Quarle"), "42");
  // Headers of an earlier hop must not show up among those of the final response.
  EXPECT_EQ(request->GetResponseHeader("X-Hop"), "");
}

TEST_F(WebRequestTest, TransportFailuresCarryCurlsTextAndWhatArrived) {
  struct Case {
    std::string name;
    std::string url;
    int timeout;
    std::string error;
    std::uint64_t bytes;
  };
  // The ftp case also points at a closed port. If the scheme were tried at all, the error would be
  // the failed connection of the first case and not the unsupported protocol.
  const std::vector<Case> cases = {
      {"nothing listens", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", 0,
       "Couldn't connect to server", 0},
      {"connection closed early", Url("/truncated"), 0, "Transferred a partial file", 100},
      {"server too slow", Url("/stall"), 1, "Timeout was reached", 0},
      {"scheme the player does not read", "ftp://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", 0,
       "Unsupported protocol", 0},
      {"no url", "", 0, "URL using bad/illegal format or missing URL", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(c.url);
    // Only the stalled server gets a limit. The other cases pass 0 and have to fail from their own
    // cause, not from a timeout.
    request->SetTimeout(c.timeout);
    SendAndWait(request);
    EXPECT_EQ(request->error(), c.error);
    // The counter and the stored body must agree even after a failure: the connection that closed
    // early keeps the 100 bytes that came before the break, and the other cases have none.
    EXPECT_EQ(request->downloadedBytes(), c.bytes);
    EXPECT_EQ(request->data().size(), c.bytes);
  }
}

TEST_F(WebRequestTest, FileUrlReadsAnExistingFileAndFailsOnAMissingOne) {
  quarle::testing::TempDir dir;
  // 70,000 bytes is more than curl hands over in one write callback by default (16 KB), so the
  // body has to be put together from several pieces.
  const std::string content(70000, 'f');
  const auto path = dir.Write("StreamingAssets/Android/ABFiles.txt", content);

  // An absolute path begins with a slash, so the URL gets three slashes in a row and an empty
  // host.
  auto present = WebRequest::Get("file://" + path.string());
  SendAndWait(present);
  EXPECT_EQ(present->error(), "");
  EXPECT_EQ(present->text(), content);
  EXPECT_EQ(present->downloadedBytes(), content.size());

  auto missing = WebRequest::Get("file://" + (dir.Path() / "missing.txt").string());
  SendAndWait(missing);
  // A missing file is reported through error() like a network failure, and the request still
  // completes.
  EXPECT_EQ(missing->error(), "Couldn't read a file:// file");
  EXPECT_TRUE(missing->data().empty());
}

TEST_F(WebRequestTest, HeaderThatWouldSplitTheRequestIsRefused) {
  // Capturing starts before the headers are set, because a header is refused in the setter and not
  // when the request is sent.
  LogCapture log;
  auto request = WebRequest::Get(Url("/hello"));
  request->SetRequestHeader("X-Custom", "ok\r\nX-Injected: 1");
  request->SetRequestHeader("X-Injected: 1\r\nX-Custom", "v");
  // The three calls cover a line break in the value, a line break in the name and an empty name,
  // which makes the three log lines counted below.
  request->SetRequestHeader("", "v");
  SendAndWait(request);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->GetResponseHeader("X-Saw-Injected"), "");
  // The value with the line break is dropped whole. Cutting it at the break would have sent "ok"
  // and the server would echo it.
  EXPECT_EQ(request->GetResponseHeader("X-Echo-Custom"), "");
  EXPECT_EQ(log.Count("refused"), 3);
}

TEST_F(WebRequestTest, SettingsAfterSendAndASecondSendAreIgnored) {
  LogCapture log;
  auto request = WebRequest::Get(Url("/hello"));
  request->Send();
  // No pump has run since Send, so the request cannot be done yet: these calls meet one that is
  // still in flight.
  request->SetRequestHeader("X-Custom", "late");
  request->SetTimeout(1);
  request->Send();
  ASSERT_TRUE(PumpUntil([&] { return request->isDone(); }));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->GetResponseHeader("X-Echo-Custom"), "");
  // One warning each for the late header, the late timeout and the second Send.
  EXPECT_EQ(log.Lines(LogType::Warning).size(), 3u);
}

}  // namespace
}  // namespace quarle::engine::testing
