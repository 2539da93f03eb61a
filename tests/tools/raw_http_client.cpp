/*
 * Talks to a loopback server in hand-written bytes and takes the answer apart. RawExchange shows
 * the whole path: connect, send, read, then parse whatever arrived. A failed connect leaves fd_ at
 * -1, while received_ keeps growing over successive reads, so a later Read returns the earlier
 * bytes too.
 */
#include "tests/tools/raw_http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace quarle::tools::testing {

std::string RawAnswer::Header(const std::string& lowerName) const {
  const auto it = headers.find(lowerName);
  return it == headers.end() ? std::string() : it->second;
}

RawAnswer ParseAnswer(const std::string& received) {
  RawAnswer answer;
  const std::size_t end = received.find("\r\n\r\n");
  if (!received.starts_with("HTTP/1.") || end == std::string::npos) return answer;
  // The code starts at offset 9, just past "HTTP/1.1 ", and atoi stops at the space after it:
  // "HTTP/1.1 404 Not Found" gives 404.
  answer.status = std::atoi(received.c_str() + 9);
  std::size_t at = received.find("\r\n") + 2;
  // `end` is the CRLF closing the last header, so each search for a line end succeeds. With no
  // headers `at` starts at end + 2 and the loop is skipped.
  while (at < end) {
    const std::size_t lineEnd = received.find("\r\n", at);
    const std::string line = received.substr(at, lineEnd - at);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      answer.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
    }
    at = lineEnd + 2;
  }
  answer.body = received.substr(end + 4);
  return answer;
}

RawClient::RawClient(int port, const std::string& fromAddress) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port is still 0 here, so the kernel picks a free source port; the same struct is then
  // refilled as the destination.
  if (!fromAddress.empty()) {
    inet_pton(AF_INET, fromAddress.c_str(), &address.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawClient::~RawClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would kill the test process.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

const std::string& RawClient::Read(std::size_t size, std::chrono::milliseconds budget) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  // `size` counts everything since the connection opened: after Read(10) has its bytes, another
  // Read(10) returns at once.
  while (!closed_ && received_.size() < size) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char piece[16384];
    const ssize_t n = ::recv(fd_, piece, sizeof piece, 0);
    if (n <= 0) {
      closed_ = true;
      break;
    }
    received_.append(piece, static_cast<std::size_t>(n));
  }
  return received_;
}

RawAnswer RawExchange(int port, std::string_view request) {
  RawClient client(port);
  client.Send(request);
  return ParseAnswer(client.Read());
}

}  // namespace quarle::tools::testing
