#pragma once
// One HTTP or file transfer as the curl worker runs it. A WebRequest (main thread) and the
// worker share it through a shared_ptr, so a request that its owner drops, or that is
// aborted, never leaves the worker with a dangling easy handle.
//
// Who touches what:
//   - the request fields are written on the main thread before the transfer is submitted and
//     are read-only afterwards (submission goes through the worker's mutex);
//   - the response fields belong to the worker until it posts the Finished event; the main
//     thread reads them only after taking that event in the pump, and never for a transfer
//     it aborted;
//   - `downloaded` and `contentLength` are atomics the main thread may read at any time.

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quarle::engine {

class CurlWorker;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class WebTransfer : public std::enable_shared_from_this<WebTransfer> {
 public:
  WebTransfer() = default;
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;
  ~WebTransfer();

  // Request, fixed before submission.
  std::string url;
  bool post = false;
  std::string body;
  HeaderList requestHeaders;
  long timeoutSeconds = 0;
  // Empty: the system's certificate authorities only.
  std::string caFile;

  // Response, owned by the worker until the Finished event.
  std::vector<std::uint8_t> responseBody;
  HeaderList responseHeaders;
  std::string statusLine;
  long responseCode = 0;
  std::string error;

  std::atomic<std::uint64_t> downloaded{0};
  // -1 while unknown (no Content-Length yet, or a chunked body).
  std::atomic<std::int64_t> contentLength{-1};

  // Worker thread. Creates and configures the easy handle; on failure `error` is set and the
  // transfer is finished without ever reaching the multi handle.
  bool Begin(CurlWorker* worker);
  CURL* Easy() const { return easy_; }
  // Worker thread, after the easy handle left the multi handle: records the outcome.
  void End(CURLcode result);
  // Frees the easy handle and header list without recording anything (abort, shutdown).
  void Release();

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  void PublishHeaders();

  CurlWorker* worker_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  bool headersPublished_ = false;
};

}  // namespace quarle::engine
