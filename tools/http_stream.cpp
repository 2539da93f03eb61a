/*
 * Moves bytes over one non-blocking socket, through OpenSSL when there is an SSL object and by
 * recv and send otherwise. TryRead and RawWrite attempt the transfer without waiting and leave in
 * wantWrite_ the direction that blocked; Read and Write loop over them, with WaitFor polling that
 * direction and the stop descriptor between attempts.
 */
#include "tools/http_stream.h"

#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

static_assert(quarle::tools::HttpStream::POLLIN_EVENTS == POLLIN);
static_assert(quarle::tools::HttpStream::POLLOUT_EVENTS == POLLOUT);

namespace quarle::tools {
namespace {

int MillisUntil(ServeClock::time_point deadline) {
  // The cast truncates: 0.4 ms left gives 0, and the added 1 makes poll wait 1 ms. Long waits are
  // cut to 60 s, so callers loop and check the deadline themselves.
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ServeClock::now()).count();
  // Rounded up, so a wait never ends just before its deadline and spins.
  return static_cast<int>(std::clamp<long long>(left + 1, 0, 60'000));
}

}  // namespace

bool SleepUnlessStopped(int stopFd, ServeClock::time_point deadline) {
  while (true) {
    pollfd stop{stopFd, POLLIN, 0};
    const int ready = ::poll(&stop, 1, MillisUntil(deadline));
    if (ready > 0) return false;
    if (ready < 0 && errno != EINTR) return false;
    if (ServeClock::now() >= deadline) return true;
  }
}

HttpStream::HttpStream(int fd, SSL* ssl, int stopFd) : fd_(fd), ssl_(ssl), stopFd_(stopFd) {}

HttpStream::~HttpStream() {
  if (ssl_ != nullptr) {
    // A close notice when the socket takes it at once; a client that is gone gets none.
    if (SSL_is_init_finished(ssl_)) SSL_shutdown(ssl_);
    SSL_free(ssl_);
  }
  ::close(fd_);
}

// Data here means only that the socket is ready, hang-ups and errors included; the next read or
// write finds out which.
IoResult::Kind HttpStream::WaitFor(short events, ServeClock::time_point deadline) {
  while (true) {
    pollfd fds[2] = {{fd_, events, 0}, {stopFd_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, MillisUntil(deadline));
    if (ready < 0 && errno != EINTR) return IoResult::Closed;
    // Tested before the socket, so stopping wins when both are ready. After EINTR, revents still
    // holds its initial 0.
    if (fds[1].revents != 0) return IoResult::Stopped;
    if (ready > 0) return IoResult::Data;
    if (ServeClock::now() >= deadline) return IoResult::TimedOut;
  }
}

IoResult HttpStream::TryRead(char* out, std::size_t size) {
  wantWrite_ = false;
  if (ssl_ == nullptr) {
    while (true) {
      const ssize_t n = ::recv(fd_, out, size, 0);
      if (n > 0) return {IoResult::Data, static_cast<std::size_t>(n)};
      if (n == 0) return {IoResult::Closed};
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoResult::WouldBlock};
      return {IoResult::Closed};
    }
  }
  // SSL_get_error also looks at this thread's error queue, where a leftover entry would turn a
  // mere would-block into a failure.
  ERR_clear_error();
  const int n = SSL_read(ssl_, out, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
  if (n > 0) return {IoResult::Data, static_cast<std::size_t>(n)};
  switch (SSL_get_error(ssl_, n)) {
    case SSL_ERROR_WANT_READ:
      return {IoResult::WouldBlock};
    case SSL_ERROR_WANT_WRITE:
      wantWrite_ = true;
      return {IoResult::WouldBlock};
    default:
      // A close notice, a failed handshake or a broken connection: nothing more comes.
      return {IoResult::Closed};
  }
}

IoResult HttpStream::Read(char* out, std::size_t size, ServeClock::time_point deadline) {
  while (true) {
    const IoResult got = TryRead(out, size);
    if (got.kind != IoResult::WouldBlock) return got;
    const IoResult::Kind waited = WaitFor(WaitEvents(), deadline);
    if (waited != IoResult::Data) return {waited};
  }
}

ssize_t HttpStream::RawWrite(const char* data, std::size_t size) {
  wantWrite_ = true;
  if (ssl_ == nullptr) {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE, which by
    // default ends the process.
    const ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
    if (n >= 0) return n;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
  }
  ERR_clear_error();
  const int n = SSL_write(ssl_, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
  if (n > 0) return n;
  switch (SSL_get_error(ssl_, n)) {
    case SSL_ERROR_WANT_WRITE:
      return 0;
    case SSL_ERROR_WANT_READ:
      wantWrite_ = false;
      return 0;
    default:
      return -1;
  }
}

bool HttpStream::Write(const char* data, std::size_t size, std::chrono::milliseconds idle) {
  while (size > 0) {
    const ssize_t n = RawWrite(data, size);
    if (n < 0) return false;
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    // After a zero, data and size are unchanged, so SSL_write is retried with the same arguments,
    // as OpenSSL requires by default. Each wait gets a fresh deadline: with 10 s idle, a client
    // taking bytes every 9 s is not cut off.
    if (WaitFor(wantWrite_ ? POLLOUT : POLLIN, ServeClock::now() + idle) != IoResult::Data) return false;
  }
  return true;
}

bool HttpStream::WaitForClose(ServeClock::time_point deadline) {
  char sink[4096];
  while (true) {
    const IoResult got = Read(sink, sizeof sink, deadline);
    if (got.kind == IoResult::Closed) return true;
    // Dropped bytes lead to another read; a timeout or a stop ends the wait with false.
    if (got.kind != IoResult::Data) return false;
  }
}

}  // namespace quarle::tools
