#pragma once
// The player's HTTP request: GET or POST of http, https or file:// URLs, the whole response
// body in memory. The transfer runs on the network thread; everything here is main-thread
// only, and the outcome becomes visible at the frame pump after the transfer ends, when the
// request turns done and its OnCompleted callbacks run.
//
//   auto request = WebRequest::Get(url);
//   request->Send();
//   ... each frame: request->downloadProgress(), request->downloadedBytes() ...
//   request->OnCompleted([request] { if (request->error().empty()) Use(request->data()); });
//
// An owner may drop its request at any time; once sent (or aborted) the request system keeps
// it alive until it is done, so its callbacks still run.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/net/web_transfer.h"

namespace quarle::engine {

class WebRequestSystem;

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  static std::shared_ptr<WebRequest> Get(std::string url);
  // An empty `contentType` leaves curl's form default, "application/x-www-form-urlencoded".
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string_view contentType);
  static std::shared_ptr<WebRequest> Post(std::string url, const std::vector<std::uint8_t>& body,
                                          std::string_view contentType);

  // Before Send only. Setting a header again replaces it (names compare case-insensitively).
  // A name that is not an HTTP token, or a value with a line break, is refused and logged.
  void SetRequestHeader(std::string_view name, std::string_view value);
  // Process-wide: the certificate authorities of this PEM file replace curl's bundle, e.g. a
  // local server's own authority for a demo or test run; the system's authorities stay trusted
  // through curl's certificate folder (/etc/ssl/certs on Debian). Peer and host verification
  // stay on. Applies to requests sent from now on; an empty path restores the bundle. Main
  // thread only.
  static void SetTrustedCaFile(std::string path);
  static const std::string& TrustedCaFile();

  // Process-wide limits of every transfer sent from now on: a connection (TCP and TLS) not
  // made within `connect`, or a transfer slower than `lowSpeedBytes` a second for
  // `lowSpeedTime`, ends with curl's time-out error ("Timeout was reached", "Connection timed
  // out after ..."): a host that accepts and says nothing, or stops in the middle of a body,
  // never holds a request for ever. Main thread only.
  struct Limits {
    std::chrono::milliseconds connect{15000};
    long lowSpeedBytes = 1;
    std::chrono::seconds lowSpeedTime{15};
  };
  static void SetLimits(const Limits& limits);
  static const Limits& GetLimits();

  // Whole-transfer limit in seconds; 0 (the default) means none.
  void SetTimeout(int seconds);
  // Before Send only. More body than this ends the transfer with the error "response body
  // larger than N bytes", as soon as the host announces it or the bytes arrive (for a body
  // file, the whole file counts, a resumed part included). No bound unless set.
  void SetMaxBodyBytes(std::uint64_t bytes);
  // Before Send only: a 2xx body goes to `file` (see body_file.h), not into data() (but see
  // bodyInFile); an error body stays in memory. A part with bytes in it is resumed with Range.
  void SetBodyFile(BodyFile file);
  // Starts the transfer; a second call is ignored.
  void Send();
  // Ends the request with the error "Request aborted" at the next pump; no-op once done.
  void Abort();

  // Empty on success. HTTP status 400 and above: the status line ("HTTP/1.1 404 Not Found").
  // Transport failures: curl's text ("Couldn't connect to server").
  const std::string& error() const { return error_; }
  // HTTP status; 0 before the response headers arrive and for file:// URLs.
  long responseCode() const { return responseCode_; }
  // The body received, also after an HTTP error or a broken transfer (what arrived); empty
  // after Abort.
  const std::vector<std::uint8_t>& data() const { return data_; }
  // A body file that could not be written (also the error); empty otherwise.
  const std::string& fileError() const { return fileError_; }
  // With a body file, once done: whether the body went to the file. A whole body announced at
  // 256 KiB or less stays in data() instead, for the caller to store (see PartFileJob).
  bool bodyInFile() const { return bodyInFile_; }
  // The length the body (a body file: the whole file) will have, as the host stated it;
  // -1 when it stated none.
  std::int64_t expectedLength() const { return transfer_->contentLength.load(std::memory_order_relaxed); }
  std::string text() const { return std::string(data_.begin(), data_.end()); }
  // Values of every header of that name, joined by ", "; empty when there is none. Available
  // from the pump after the headers arrived, before the body is complete.
  std::string GetResponseHeader(std::string_view name) const;
  // In the order received.
  const HeaderList& GetResponseHeaders() const { return responseHeaders_; }

  // Bytes of body received so far (a body file: the bytes it holds, a resumed part counted);
  // read live from the transfer, before any pump.
  std::uint64_t downloadedBytes() const;
  // Received / Content-Length while running, 0 while the length is unknown; 1 once done.
  float downloadProgress() const;
  float progress() const override { return downloadProgress(); }

  const std::string& url() const { return transfer_->url; }
  bool isSent() const { return sent_; }

 private:
  friend class WebRequestSystem;
  explicit WebRequest(std::string url);

  // Called by the request system in its pump step.
  void ApplyHeaders(long code, HeaderList headers);
  void Finish();
  void Fail(std::string error);

  std::shared_ptr<WebTransfer> transfer_;
  // Order of creation; the shutdown completes requests in this order.
  std::uint64_t sequence_;
  bool sent_ = false;
  bool aborted_ = false;
  std::string error_;
  std::string fileError_;
  bool bodyInFile_ = false;
  long responseCode_ = 0;
  std::vector<std::uint8_t> data_;
  HeaderList responseHeaders_;
  std::uint64_t finalBytes_ = 0;
};

}  // namespace quarle::engine
