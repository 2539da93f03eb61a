/*
 * Runs an HTTP server on a thread of its own and gives tests ways to wait for it. A test registers
 * routes, calls Start, which binds a port and returns once the server is running, and then builds
 * addresses from that port; destruction stops the server and joins the thread. Gate holds handler
 * threads through one flag guarded by a mutex. The socket helpers let the kernel pick a port and
 * read the choice back.
 */
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/frame_pump.h"

namespace quarle::engine::testing {

void Gate::Open() {
  {
    std::lock_guard lock(mutex_);
    open_ = true;
  }
  // Notified after the lock is released, so a woken waiter does not block at once on the mutex.
  opened_.notify_all();
}

void Gate::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

bool Gate::Wait(std::chrono::milliseconds budget) {
  std::unique_lock lock(mutex_);
  // The flag is tested before sleeping and after each wake: a gate opened earlier passes at once,
  // and a spurious wake does not count.
  return opened_.wait_for(lock, budget, [&] { return open_; });
}

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
  // Enough handler threads for every connection the client opens at once, and idle
  // connections closed soon, so stopping never waits long.
  server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
  server_->set_keep_alive_timeout(1);
  server_->set_tcp_nodelay(true);
}

LoopbackServer::~LoopbackServer() {
  server_->stop();
  // Not joinable when Start was not called or could not bind; destroying a thread that is still
  // joinable would terminate the process.
  if (thread_.joinable()) thread_.join();
}

bool LoopbackServer::Start() {
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  return WaitUntil([this] { return server_->is_running(); });
}

std::string LoopbackServer::Url(std::string_view path, std::string_view scheme) const {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds budget) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  for (;;) {
    // Runs before the first check, so frames are pumped even when the condition already holds.
    FramePump::RunAll();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds budget) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel for a free port; getsockname then tells which one it chose.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

SilentListener::SilentListener() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // If a step fails, port_ stays 0 and the destructor still closes the socket.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd_, 16) == 0 &&
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace quarle::engine::testing
