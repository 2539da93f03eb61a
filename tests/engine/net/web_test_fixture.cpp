/*
 * Starts a local httplib server for each test, with routes that answer at once, stall or break
 * off. Handlers run on the server's threads while the test thread pumps frames, so what they share
 * goes through a mutex, atomics or gate_. Held routes block on gate_ until it opens, at the latest
 * in TearDown.
 */
#include "tests/engine/net/web_test_fixture.h"

#include <algorithm>

#include "engine/net/web_request_system.h"

namespace quarle::engine::testing {

void WebRequestTest::SetUp() {
  EngineLog::SetConsole(false);
  auto& routes = server_.Routes();
  routes.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Quarle", "42");
    // httplib keeps headers in a multimap, so the second call adds a line and does not replace the
    // first.
    res.set_header("X-Multi", "a");
    res.set_header("X-Multi", "b");
    if (req.has_header("X-Custom")) res.set_header("X-Echo-Custom", req.get_header_value("X-Custom"));
    if (req.has_header("X-Injected")) res.set_header("X-Saw-Injected", "yes");
    res.set_content("hello world", "text/plain");
  });
  routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
    res.set_header("X-Method", req.method);
    res.set_content(req.body, "application/octet-stream");
  });
  routes.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    // httplib would cut the page by a Range the request carries, or answer 416 instead.
    const_cast<httplib::Request&>(req).ranges.clear();
    res.status = std::stoi(req.matches[1]);
    res.set_content("status body", "text/plain");
  });
  routes.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Hop", "1");
    res.set_redirect("/hello");
  });
  routes.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write(std::string(100, 't').data(), 100);
      return false;  // drop the connection 900 bytes short
    });
  });
  routes.Get("/slow-known", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kSlowTotal, "application/octet-stream",
                             [this](size_t offset, size_t, httplib::DataSink& sink) {
                               // httplib calls the provider again with the count of bytes already
                               // sent: offset 0 gives the first 1000, offset 1000 waits and then
                               // gives the other 9000.
                               if (offset == 0)
                                 return sink.write(std::string(kSlowFirst, 'k').data(), kSlowFirst);
                               gate_.Wait();
                               const std::string rest(kSlowTotal - kSlowFirst, 'k');
                               return sink.write(rest.data(), rest.size());
                             });
  });
  routes.Get("/slow-chunked", [this](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream",
                                     [this](size_t offset, httplib::DataSink& sink) {
                                       if (offset == 0)
                                         return sink.write(std::string(kSlowFirst, 'c').data(), kSlowFirst);
                                       gate_.Wait();
                                       const std::string rest(kSlowTotal - kSlowFirst, 'c');
                                       sink.write(rest.data(), rest.size());
                                       // With no length announced, done() ends the body; without
                                       // it the provider would be called again at offset 10000.
                                       sink.done();
                                       return true;
                                     });
  });
  routes.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
    // httplib sends the response after the handler returns, so not even a status line goes out
    // during the wait.
    gate_.Wait();
    res.set_content("late", "text/plain");
  });
  routes.Get(R"(/n/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    const int now = ++running_;
    int seen = mostRunning_.load();
    // A failed exchange reloads seen, so a higher peak is never overwritten: with now 3 and seen
    // 2, if another handler stores 4 first, seen becomes 4 and the loop ends.
    while (now > seen && !mostRunning_.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(20ms);
    --running_;
    res.set_content("body-" + req.matches[1].str(), "text/plain");
  });
  // httplib answers a request with one range 206 and cuts the body itself; clearing the
  // parsed ranges makes it send the whole body with 200.
  const auto note = [this](const httplib::Request& req) {
    std::lock_guard lock(seenMutex_);
    rangeSeen_ = req.get_header_value("Range");
    ifRangeSeen_ = req.get_header_value("If-Range");
  };
  // note is captured by value because it is a local of SetUp, and the handler runs after SetUp has
  // returned.
  routes.Get("/ranged", [note](const httplib::Request& req, httplib::Response& res) {
    note(req);
    res.set_header("ETag", "\"v1\"");
    res.set_content(RangedBody(), "application/octet-stream");
    if (req.has_header("If-Range") && req.get_header_value("If-Range") != "\"v1\"")
      const_cast<httplib::Request&>(req).ranges.clear();
    // Offset 299999 is the last byte, so "bytes=300000-" gets 416. A stale If-Range has already
    // emptied the ranges above, so it gets the whole body even when its range lies past the end.
    if (req.ranges.size() == 1 && req.ranges[0].first >= static_cast<ssize_t>(RangedBody().size())) {
      const_cast<httplib::Request&>(req).ranges.clear();
      res.status = 416;
      res.set_content("", "text/plain");
    }
  });
  routes.Get("/ignores-range", [note](const httplib::Request& req, httplib::Response& res) {
    note(req);
    const_cast<httplib::Request&>(req).ranges.clear();
    res.set_content(RangedBody(), "application/octet-stream");
  });
  ASSERT_TRUE(server_.Start());
}

const std::string& WebRequestTest::RangedBody() {
  static const std::string body = [] {
    std::string b(300000, '\0');
    // The i / 7 term keeps the bytes from repeating every 256: byte 0 is 0, byte 256 is 36. The
    // pattern does repeat every 1792 bytes, so a shift by that much would not show.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    return b;
  }();
  return body;
}

void WebRequestTest::TearDown() {
  // Limits outlive the fixture object, so a test that changed them would otherwise affect the next
  // one.
  WebRequest::SetLimits({});
  // The client lets go of its connections first, then held handlers finish, then the
  // server stops (in the member's destructor).
  WebRequestSystem::Shutdown();
  gate_.Open();
}

// A failed ASSERT leaves only this helper; the calling test goes on unless it checks for the
// failure.
void WebRequestTest::SendAndWait(const std::shared_ptr<WebRequest>& request) {
  request->Send();
  ASSERT_TRUE(PumpUntil([&] { return request->isDone(); })) << request->url() << " did not finish";
}

}  // namespace quarle::engine::testing
