#pragma once
// The suite's fixture: a loopback server with the routes the web request tests read, and a
// clean request system after every test.
//
//   GET  /hello          "hello world"; X-Quarle: 42; X-Multi: a and b; echoes X-Custom
//   POST /echo           the body back; X-Content-Type and X-Method tell what arrived
//   GET  /status/<code>  that status with the body "status body"
//   GET  /redirect       302 to /hello, with X-Hop: 1
//   GET  /truncated      announces 1000 bytes, sends 100, closes
//   GET  /slow-known     10000 bytes: 1000 at once, the rest when the gate opens
//   GET  /slow-chunked   the same without a length (chunked)
//   GET  /stall          nothing until the gate opens
//   GET  /n/<i>          "body-<i>" after 20 ms; counts handlers running at once
//   GET  /ranged         RangedBody() with ETag "v1"; a single Range is served (206), one past
//                        the end is 416, and If-Range other than "v1" gets the whole body
//   GET  /ignores-range  RangedBody() with 200 whatever the request asks
// The last Range and If-Range headers the server saw are in rangeSeen_ / ifRangeSeen_.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"
#include "tests/support/loopback_server.h"

namespace quarle::engine::testing {

class WebRequestTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kSlowFirst = 1000;
  static constexpr std::size_t kSlowTotal = 10000;

  void SetUp() override;
  void TearDown() override;

  std::string Url(std::string_view path) const { return server_.Url(path); }
  // Sends `request` and pumps frames until it is done; fails the test when the budget runs out.
  static void SendAndWait(const std::shared_ptr<WebRequest>& request);
  // 300000 bytes that are not all alike: more than a body file keeps in memory.
  static const std::string& RangedBody();
  std::pair<std::string, std::string> RangeHeadersSeen() {
    std::lock_guard lock(seenMutex_);
    return {rangeSeen_, ifRangeSeen_};
  }

  std::mutex seenMutex_;
  std::string rangeSeen_;
  std::string ifRangeSeen_;
  Gate gate_;
  std::atomic<int> running_{0};
  std::atomic<int> mostRunning_{0};
  LoopbackServer server_;
};

}  // namespace quarle::engine::testing
