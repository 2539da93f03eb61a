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

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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

  Gate gate_;
  std::atomic<int> running_{0};
  std::atomic<int> mostRunning_{0};
  LoopbackServer server_;
};

}  // namespace quarle::engine::testing
