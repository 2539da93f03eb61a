#pragma once
// A plain TCP client for the serve tests: bytes exactly as written (heads no library would
// send, heads sent a line at a time), from a chosen loopback address, and the answer read back
// as it came.

#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace quarle::tools::testing {

struct RawAnswer {
  int status = 0;  // 0: no status line arrived
  // Lower-case names; the last value of a name.
  std::map<std::string, std::string> headers;
  std::string body;

  std::string Header(const std::string& lowerName) const;
};

// Splits what a server sent into the first answer's status, headers and the bytes after them.
RawAnswer ParseAnswer(const std::string& received);

class RawClient {
 public:
  // Connects to 127.0.0.1:`port`, from `fromAddress` (a loopback address) when given.
  explicit RawClient(int port, const std::string& fromAddress = "");
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return fd_ >= 0; }
  // False when the server has closed the connection.
  bool Send(std::string_view bytes);
  // Reads until the server closes the connection (Closed() is then true), `size` bytes have
  // arrived, or the budget ends; returns everything read so far.
  const std::string& Read(std::size_t size = SIZE_MAX,
                          std::chrono::milliseconds budget = std::chrono::seconds(10));
  bool Closed() const { return closed_; }

 private:
  int fd_ = -1;
  bool closed_ = false;
  std::string received_;
};

// One request on a fresh connection; everything the server sent until it closed.
RawAnswer RawExchange(int port, std::string_view request);

}  // namespace quarle::tools::testing
