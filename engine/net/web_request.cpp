#include "engine/net/web_request.h"

#include <algorithm>
#include <cctype>

#include "engine/log/engine_log.h"
#include "engine/net/web_request_system.h"

namespace quarle::engine {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters of b as a has. The casts
  // matter: tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// RFC 9110 token: what may stand before the colon of a header line.
bool IsToken(std::string_view name) {
  constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return !name.empty() && std::all_of(name.begin(), name.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || kSymbols.find(c) != std::string_view::npos;
  });
}

// A line break in a value would start a header (or a request) of the caller's choosing.
bool IsFieldValue(std::string_view value) {
  // A zero byte is refused too, since the header line reaches curl as a C string and would be cut
  // short there.
  return value.find_first_of("\r\n", 0) == std::string_view::npos &&
         value.find('\0') == std::string_view::npos;
}

std::string& TrustedCa() {
  static std::string path;
  return path;
}

WebRequest::Limits& CurrentLimits() {
  static WebRequest::Limits limits;
  return limits;
}

std::uint64_t NextSequence() {
  // Numbers start at 1 and are taken without a lock, which relies on requests being created on the
  // main thread.
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

WebRequest::WebRequest(std::string url)
    : transfer_(std::make_shared<WebTransfer>()), sequence_(NextSequence()) {
  transfer_->url = std::move(url);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  // The private constructor rules out make_shared; the shared_ptr is needed because Send and Abort
  // call shared_from_this.
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string_view contentType) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
  request->transfer_->post = true;
  request->transfer_->body = std::move(body);
  // This passes the usual checks, so a content type with a line break is logged and left out, and
  // curl's default applies.
  if (!contentType.empty()) request->SetRequestHeader("Content-Type", contentType);
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const std::vector<std::uint8_t>& body,
                                             std::string_view contentType) {
  // Zero bytes in the body survive, because the transfer gives curl an explicit size.
  return Post(std::move(url), std::string(body.begin(), body.end()), contentType);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  // The network thread reads the header list without a lock once the request is sent, so it must
  // not change after that.
  if (sent_) {
    EngineLog::Warning("WebRequest.SetRequestHeader: \"" + std::string(name) +
                       "\" ignored, the request is already sent; set headers before Send");
    return;
  }
  if (!IsToken(name) || !IsFieldValue(value)) {
    EngineLog::Error("WebRequest.SetRequestHeader: \"" + std::string(name) +
                     "\" refused, a header name must be a token and a value must not contain a line break");
    return;
  }
  auto& headers = transfer_->requestHeaders;
  auto existing =
      std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); });
  if (existing != headers.end()) {
    // Only the value changes: setting "content-type" after "Content-Type" keeps the first spelling
    // and position.
    existing->second = value;
  } else {
    headers.emplace_back(name, value);
  }
}

void WebRequest::SetTrustedCaFile(std::string path) { TrustedCa() = std::move(path); }

const std::string& WebRequest::TrustedCaFile() { return TrustedCa(); }

void WebRequest::SetLimits(const Limits& limits) { CurrentLimits() = limits; }

const WebRequest::Limits& WebRequest::GetLimits() { return CurrentLimits(); }

void WebRequest::SetMaxBodyBytes(std::uint64_t bytes) {
  if (sent_) {
    EngineLog::Warning(
        "WebRequest.SetMaxBodyBytes: ignored, the request is already sent; set it before Send");
    return;
  }
  transfer_->maxBodyBytes = bytes;
}

void WebRequest::SetBodyFile(BodyFile file) {
  if (sent_) {
    EngineLog::Warning("WebRequest.SetBodyFile: ignored, the request is already sent; set it before Send");
    return;
  }
  transfer_->bodyFile = std::move(file);
}

void WebRequest::SetTimeout(int seconds) {
  if (sent_) {
    EngineLog::Warning("WebRequest.SetTimeout: ignored, the request is already sent; set it before Send");
    return;
  }
  // Negative values become 0, so SetTimeout(-5) means no limit.
  transfer_->timeoutSeconds = std::max(seconds, 0);
}

void WebRequest::Send() {
  if (sent_) {
    EngineLog::Warning("WebRequest.Send: " + transfer_->url + " is already sent; a request runs once");
    return;
  }
  sent_ = true;
  transfer_->caFile = TrustedCa();
  const Limits& limits = CurrentLimits();
  transfer_->connectTimeoutMs = static_cast<long>(limits.connect.count());
  transfer_->lowSpeedBytes = limits.lowSpeedBytes;
  transfer_->lowSpeedSeconds = static_cast<long>(limits.lowSpeedTime.count());
  // Aborted before it was sent: nothing to run, the abort completes it at the next pump.
  if (aborted_) return;
  WebRequestSystem::Start(shared_from_this());
}

void WebRequest::Abort() {
  if (isDone() || aborted_) return;
  // Marks the request at once, though it turns done only at the next pump; until then the pump
  // skips its events and a second Abort queues nothing.
  aborted_ = true;
  WebRequestSystem::Abort(shared_from_this());
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  std::string joined;
  for (const auto& [key, value] : responseHeaders_) {
    if (!SameName(key, name)) continue;
    // Repeated headers with values "a" and "b" give "a, b".
    if (!joined.empty()) joined += ", ";
    joined += value;
  }
  return joined;
}

std::uint64_t WebRequest::downloadedBytes() const {
  // After an abort the worker may still add to the live counter until it sees the cancel, so a
  // done request reports its frozen count.
  return isDone() ? finalBytes_ : transfer_->downloaded.load(std::memory_order_relaxed);
}

float WebRequest::downloadProgress() const {
  if (isDone()) return 1.0f;
  const std::int64_t length = transfer_->contentLength.load(std::memory_order_relaxed);
  // Covers an unknown length and an empty body, and keeps the division below from a zero divisor.
  // Otherwise 256 of 1024 bytes gives 0.25.
  if (length <= 0) return 0.0f;
  const double ratio = static_cast<double>(downloadedBytes()) / static_cast<double>(length);
  return static_cast<float>(std::min(ratio, 1.0));
}

void WebRequest::ApplyHeaders(long code, HeaderList headers) {
  // These values come from the event, not the transfer, which the worker is still filling.
  responseCode_ = code;
  responseHeaders_ = std::move(headers);
}

void WebRequest::Finish() {
  if (isDone()) return;
  WebTransfer& t = *transfer_;
  error_ = std::move(t.error);
  fileError_ = std::move(t.fileError);
  bodyInFile_ = t.wroteFile;
  responseCode_ = t.responseCode;
  data_ = std::move(t.responseBody);
  responseHeaders_ = std::move(t.responseHeaders);
  finalBytes_ = t.downloaded.load(std::memory_order_relaxed);
  Complete();
}

void WebRequest::Fail(std::string error) {
  if (isDone()) return;
  // The transfer's response fields may still be the worker's; keep only what the pump
  // delivered so far.
  finalBytes_ = transfer_->downloaded.load(std::memory_order_relaxed);
  // Set before Complete so that callbacks see the error; data_ stays empty, while status and
  // headers already delivered remain.
  error_ = std::move(error);
  Complete();
}

}  // namespace quarle::engine
