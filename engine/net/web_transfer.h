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
//
// Every transfer has a connect time-out and a low-speed limit: a host that accepts and then
// says nothing, or stops in the middle of a body, ends the transfer with curl's time-out
// error instead of holding it for ever.

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/body_file.h"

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
  long connectTimeoutMs = 0;
  // Slower than `lowSpeedBytes` a second for `lowSpeedSeconds`: a time-out (0: no limit).
  long lowSpeedBytes = 0;
  long lowSpeedSeconds = 0;
  // The most body bytes taken (for a file, counted over the whole file); no bound by default.
  std::uint64_t maxBodyBytes = std::numeric_limits<std::uint64_t>::max();
  // Set: the body goes to this file (see body_file.h) instead of `responseBody`.
  std::optional<BodyFile> bodyFile;
  // Empty: the system's certificate authorities only.
  std::string caFile;

  // Response, owned by the worker until the Finished event.
  std::vector<std::uint8_t> responseBody;
  HeaderList responseHeaders;
  std::string statusLine;
  long responseCode = 0;
  std::string error;
  // A body file that could not be written: the reason (then also the error).
  std::string fileError;
  // A body file: the body went to the file (false: it was small and is in responseBody).
  bool wroteFile = false;

  // Body bytes received; for a body file, the bytes the file holds (a resumed part counted).
  std::atomic<std::uint64_t> downloaded{0};
  // -1 while unknown (no Content-Length yet, or a chunked body). For a body file, the length
  // the whole file will have (a resumed part counted).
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
  // Returns the final response's status.
  long PublishHeaders();
  // Appends a piece of body; false ends the transfer (the reason is already recorded).
  bool TakeBody(const char* data, std::size_t length);
  // A body file, before the request: creates the part's folder and looks at what an earlier
  // attempt left in it (resumeFrom_, validator_); false when the folder cannot be made.
  bool PreparePart();
  // A body file: decides, on the first piece, whether the part is continued or started over.
  bool OpenBodyFile(long code);
  bool WriteBodyFile(const char* data, std::size_t length);
  // Writes the gathered bytes to the part; false (fileError set) when they cannot be.
  bool FlushPart();
  void FailFile(const std::string& what);
  // Empties the part so the next attempt starts from its first byte.
  void ResetPart();
  void CloseBodyFile();
  std::string Header(std::string_view name) const;

  CurlWorker* worker_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  bool headersPublished_ = false;
  // A body file: open from the first piece of a 2xx body; `toFile_` false for an error body,
  // which stays in memory as usual.
  int fd_ = -1;
  bool toFile_ = false;
  std::uint64_t fileBytes_ = 0;
  // Body bytes received and not yet written to the part, and when the part was last written.
  std::vector<char> pending_;
  std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
  // What the part held when the request was made, and the host's validator for it.
  std::uint64_t resumeFrom_ = 0;
  std::string validator_;
  // Why the transfer was ended from a callback, when it was (over the bound, a bad range).
  std::string stopReason_;
};

}  // namespace quarle::engine
