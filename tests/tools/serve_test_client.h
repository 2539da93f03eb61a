#pragma once
// A plain libcurl client for the serve tests: one blocking request, everything it saw kept,
// including transport errors and requests the player's web layer would never send (raw
// "../" paths, HEAD); and a client that keeps a server busy on a thread of its own.

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace quarle::tools::testing {

struct FetchOptions {
  std::string method = "GET";  // GET, POST (empty body) or HEAD
  // Send the path exactly as written, "../" included.
  bool pathAsIs = false;
  // PEM file of the authorities to trust instead of the system's.
  std::string caFile;
  long timeoutMs = 30000;

  FetchOptions& Method(std::string name) {
    method = std::move(name);
    return *this;
  }
  FetchOptions& AsIs() {
    pathAsIs = true;
    return *this;
  }
  FetchOptions& Trust(std::string file) {
    caFile = std::move(file);
    return *this;
  }
  FetchOptions& Within(long ms) {
    timeoutMs = ms;
    return *this;
  }
};

struct Fetched {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  // Lower-case names; the last value of a name.
  std::map<std::string, std::string> headers;
  double seconds = 0;

  std::string Header(const std::string& lowerName) const;
};

Fetched Fetch(const std::string& url, const FetchOptions& options = {});

struct LoadOptions {
  // At most this many body bytes a second, through a small receive buffer, so that the
  // server's writes soon wait for the client; 0: as fast as it comes.
  long bytesPerSecond = 0;
  // Ask once, then hold the connection open without asking again.
  bool holdIdle = false;
  std::string caFile;
  // The loopback address the client connects from ("127.0.0.2"); empty: the system's choice.
  std::string fromAddress;
};

// On one keep-alive connection, asks for `url` again and again until a request fails,
// it is released or 30 s are up. A failed request is not tried again.
class LoadClient {
 public:
  LoadClient(std::string url, LoadOptions options);
  // Releases the client and waits for its thread.
  ~LoadClient();
  LoadClient(const LoadClient&) = delete;
  LoadClient& operator=(const LoadClient&) = delete;

  // The first body bytes have arrived.
  bool Started() const { return started_; }
  // Stops it asking and cuts a transfer in progress (a paced body at once, a transfer that
  // waits for bytes within a second). Release many clients before destroying them, so that
  // they end together.
  void Release() { released_ = true; }

 private:
  void Run(const std::string& url, const LoadOptions& options);

  std::atomic<bool> started_{false};
  std::atomic<bool> released_{false};
  std::thread thread_;
};

}  // namespace quarle::tools::testing
