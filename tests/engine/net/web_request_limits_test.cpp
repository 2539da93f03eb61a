// What bounds a transfer: the connect time-out and the low-speed limit that end a stalled
// transfer, and the bound on how much body a request takes.

#include <gtest/gtest.h>

#include <optional>

#include "engine/net/web_request.h"
#include "tests/engine/net/web_test_fixture.h"

namespace quarle::engine::testing {
namespace {

TEST_F(WebRequestTest, AStalledTransferEndsWithATimeOutInsteadOfWaitingForEver) {
  // Small limits: a connection within 300 ms, then at least 1000 bytes a second over 1 s.
  WebRequest::SetLimits({std::chrono::milliseconds(300), 1000, std::chrono::seconds(1)});
  SilentListener silent;
  ASSERT_NE(silent.Port(), 0);
  const struct {
    const char* name;
    std::string url;
    std::size_t arrived;
  } cases[] = {
      {"a host that takes the request and never answers", Url("/stall"), 0},
      {"a body that stops after its first bytes", Url("/slow-known"), kSlowFirst},
      {"a body of unknown length that stops", Url("/slow-chunked"), kSlowFirst},
      {"a connection whose TLS handshake never starts",
       "https://127.0.0.1:" + std::to_string(silent.Port()) + "/", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(c.url);
    SendAndWait(request);
    EXPECT_EQ(request->error(), "Timeout was reached");
    EXPECT_EQ(request->data().size(), c.arrived);
  }
  // The gate never opened: every stalled handler gives up on its own at the end of the test.
}

TEST_F(WebRequestTest, ABodyPastItsBoundEndsTheTransferWithAClearErrorAsSoonAsItIsKnown) {
  const struct {
    const char* name;
    std::string path;
    std::optional<std::uint64_t> bound;
    std::string error;
    std::size_t kept;  // body bytes the request holds at the end
  } cases[] = {
      {"exactly the bound", "/hello", 11, "", 11},
      // Refused on the announced length, before any byte is taken.
      {"a length announced past the bound", "/hello", 10, "response body larger than 10 bytes", 0},
      {"a body of unknown length that grows past it", "/slow-chunked", 500,
       "response body larger than 500 bytes", 0},
      {"a bound of nothing", "/hello", 0, "response body larger than 0 bytes", 0},
      // What failed is the request itself: that is what it says.
      {"an error page past the bound", "/status/404", 5, "HTTP/1.1 404 Not Found", 0},
      {"no bound", "/hello", std::nullopt, "", 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(Url(c.path));
    if (c.bound) request->SetMaxBodyBytes(*c.bound);
    SendAndWait(request);
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->data().size(), c.kept);
  }
}

}  // namespace
}  // namespace quarle::engine::testing
