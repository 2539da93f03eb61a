/*
 * Drives libcurl in two ways for the serve tests. Fetch blocks for one transfer while OnBody and
 * OnHeader fill the result it returns. LoadClient repeats a transfer on its own thread, where
 * TakePaced slows or cuts the body and AbortWhenReleased ends a transfer that receives nothing.
 * That thread and its owner communicate through two atomics, which the callbacks reach through a
 * LoadState living on Run's stack.
 */
#include "tests/tools/serve_test_client.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace quarle::tools::testing {
namespace {

// curl treats a return value other than the number of bytes offered as a write error and ends the
// transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<Fetched*>(out)->body.append(data, size * count);
  return size * count;
}

// curl passes one header line per call, the status line and the closing blank line included; lines
// without a colon are skipped. "Content-Range: bytes 0-99/10000" is stored as "content-range" with
// the value "bytes 0-99/10000".
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* out) {
  std::string_view line(data, size * count);
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos) {
    std::string name(line.substr(0, colon));
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.remove_suffix(1);
    static_cast<Fetched*>(out)->headers[name] = value;
  }
  return size * count;
}

// Fixed at this size the kernel does not grow the buffer, and a slow reader soon holds the
// server's writes back.
int SmallReceiveBuffer(void*, curl_socket_t socket, curlsocktype) {
  const int bytes = 64 * 1024;
  setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  return CURL_SOCKOPT_OK;
}

// What a load client's callbacks share with it.
struct LoadState {
  std::atomic<bool>& started;
  const std::atomic<bool>& released;
  long bytesPerSecond;
  // Set once per client, not per transfer, so the pace is an average over all its repeated
  // requests.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::uint64_t received = 0;
};

// Takes the body no faster than the rate: it returns when the bytes so far are due, and
// while it waits curl reads nothing more from the socket. A release aborts the transfer.
std::size_t TakePaced(char*, std::size_t size, std::size_t count, void* data) {
  auto& state = *static_cast<LoadState*>(data);
  state.started = true;
  state.received += size * count;
  if (state.bytesPerSecond > 0) {
    // With 16384 bytes received at 8192 a second, the bytes are due 2000 ms after `start`.
    const auto due = state.start + std::chrono::milliseconds(state.received * 1000 / state.bytesPerSecond);
    while (!state.released && std::chrono::steady_clock::now() < due)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Taking 0 of a non-empty block makes curl fail the transfer, which also ends the loop in Run.
  return state.released ? 0 : size * count;
}

// Called at least once a second while a transfer lasts, also while no body comes.
int AbortWhenReleased(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<LoadState*>(data)->released ? 1 : 0;
}

}  // namespace

std::string Fetched::Header(const std::string& lowerName) const {
  const auto it = headers.find(lowerName);
  return it == headers.end() ? std::string() : it->second;
}

// HTTP errors such as 404 leave `code` at CURLE_OK and show only in `status`. A transport failure
// shows in `code`, and `status` stays 0 if no response came.
Fetched Fetch(const std::string& url, const FetchOptions& options) {
  Fetched fetched;
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    fetched.code = CURLE_FAILED_INIT;
    return fetched;
  }
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Keeps curl from using signals for timeouts, which is unsuitable in a process with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.timeoutMs);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &fetched);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &fetched);
  if (options.pathAsIs) curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
  // Any other method name falls through both branches and is sent as GET.
  if (options.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // Without explicit empty data, curl would ask its read callback for the body, which by default
    // reads standard input.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, 0L);
  } else if (options.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  }
  const auto start = std::chrono::steady_clock::now();
  fetched.code = curl_easy_perform(easy);
  fetched.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &fetched.status);
  curl_easy_cleanup(easy);
  return fetched;
}

// The thread starts inside the initializer list. thread_ is declared after the two atomics, so
// they are ready before Run reads them.
LoadClient::LoadClient(std::string url, LoadOptions options)
    : thread_([this, url = std::move(url), options = std::move(options)] { Run(url, options); }) {}

LoadClient::~LoadClient() {
  // Must come before the join, which could otherwise wait for the whole 30 s.
  released_ = true;
  thread_.join();
}

void LoadClient::Run(const std::string& url, const LoadOptions& options) {
  CURL* easy = curl_easy_init();
  if (easy == nullptr) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 30000L);
  if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
  if (options.bytesPerSecond > 0) curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &SmallReceiveBuffer);
  // The "host!" prefix makes curl take the text as an address or host name, not as an interface
  // name.
  const std::string from = "host!" + options.fromAddress;
  if (!options.fromAddress.empty()) curl_easy_setopt(easy, CURLOPT_INTERFACE, from.c_str());
  LoadState state{started_, released_, options.bytesPerSecond};
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TakePaced);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
  // curl calls the progress callback only when this is 0.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &AbortWhenReleased);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
  // Reusing one handle lets curl keep the connection between requests. With holdIdle the inner
  // wait ends only on release or at the deadline, which ends this loop too, so one request is
  // made.
  while (!released_ && std::chrono::steady_clock::now() < deadline) {
    if (curl_easy_perform(easy) != CURLE_OK) break;
    while (options.holdIdle && !released_ && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  curl_easy_cleanup(easy);
}

}  // namespace quarle::tools::testing
