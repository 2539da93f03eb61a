#pragma once
// A real HTTP server on 127.0.0.1 inside the test process, and the frame-budget helpers the
// web request tests share. httplib is Debian's compiled build, with TLS; its link target
// brings the defines that match it.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace quarle::engine::testing {

using namespace std::chrono_literals;

// Holds server handlers back until the test lets them go. A handler never waits past its
// budget, so a failing test cannot leave the server hanging.
class Gate {
 public:
  void Open();
  void Close();
  // True when opened within the budget.
  bool Wait(std::chrono::milliseconds budget = 10s);

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

class LoopbackServer {
 public:
  // Plain http; pass an SSLServer for https.
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>());
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Register routes here, then Start.
  httplib::Server& Routes() { return *server_; }
  // Binds a free port and serves on a thread; false when the server does not come up.
  bool Start();
  std::string Url(std::string_view path, std::string_view scheme = "http") const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

// Runs frames (the frame pump) until `done` holds; false when the budget runs out first.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds budget = 10s);
// Waits without pumping; false when the budget runs out first.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds budget = 10s);

// A loopback port on which nothing listens (bound once, then released).
int ClosedPort();

// A loopback port that listens and never accepts: the kernel completes the TCP handshake,
// then nothing more is ever said (a TLS handshake never starts, a request is never answered).
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  // 0 when no port could be had.
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace quarle::engine::testing
