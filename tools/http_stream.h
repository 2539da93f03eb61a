#pragma once
// One accepted connection of `quarle serve`, plain or TLS, on a non-blocking socket. Every
// wait also watches the server's stop descriptor, so a stopping server never waits for a
// client: reads and writes end at once with Stopped.
//
//   HttpStream stream(fd, ssl, stopFd);
//   char piece[4096];
//   const IoResult r = stream.Read(piece, sizeof piece, deadline);  // bytes, or why not
//   stream.Write(head.data(), head.size(), 10s);                     // all of it, or false

#include <openssl/ssl.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>

namespace quarle::tools {

using ServeClock = std::chrono::steady_clock;

struct IoResult {
  enum Kind { Data, WouldBlock, Closed, TimedOut, Stopped };
  Kind kind = Closed;
  std::size_t bytes = 0;
};

class HttpStream {
 public:
  // Takes `fd` and `ssl` (may be null: plain http).
  HttpStream(int fd, SSL* ssl, int stopFd);
  ~HttpStream();
  HttpStream(const HttpStream&) = delete;
  HttpStream& operator=(const HttpStream&) = delete;

  int Fd() const { return fd_; }
  // The poll events the last WouldBlock waits for (a TLS read may need to write first).
  short WaitEvents() const { return wantWrite_ ? POLLOUT_EVENTS : POLLIN_EVENTS; }
  // Reads what has arrived without waiting (a TLS handshake advances here).
  IoResult TryRead(char* out, std::size_t size);
  // Reads at least one byte, waiting until `deadline`.
  IoResult Read(char* out, std::size_t size, ServeClock::time_point deadline);
  // Sends every byte; gives up when the client takes nothing for `idle`, or the server stops.
  bool Write(const char* data, std::size_t size, std::chrono::milliseconds idle);
  // Waits until the client sends or closes, the deadline passes or the server stops; bytes
  // that arrive are dropped. True only when the client closed.
  bool WaitForClose(ServeClock::time_point deadline);

  static constexpr short POLLIN_EVENTS = 0x001;
  static constexpr short POLLOUT_EVENTS = 0x004;

 private:
  // Waits for the socket's `events`; false when the deadline passes or the server stops.
  IoResult::Kind WaitFor(short events, ServeClock::time_point deadline);
  ssize_t RawWrite(const char* data, std::size_t size);

  int fd_;
  SSL* ssl_;
  int stopFd_;
  bool wantWrite_ = false;
};

// Waits until `deadline` or until the server stops; false when it stopped.
bool SleepUnlessStopped(int stopFd, ServeClock::time_point deadline);

}  // namespace quarle::tools
