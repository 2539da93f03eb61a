#include "engine/net/web_transfer.h"

#include <algorithm>
#include <string_view>

#include "engine/net/curl_worker.h"

namespace quarle::engine {
namespace {

// A server may announce any length; reserve at most this much up front and let the buffer
// grow past it only as bytes really arrive.
constexpr curl_off_t kMaxReserve = 64 * 1024 * 1024;
constexpr long kMaxRedirects = 10;
constexpr const char* kUserAgent = "Quarle/1.0";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

WebTransfer::~WebTransfer() { Release(); }

bool WebTransfer::Begin(CurlWorker* worker) {
  worker_ = worker;
  easy_ = curl_easy_init();
  if (easy_ == nullptr) {
    error = curl_easy_strerror(CURLE_FAILED_INIT);
    return false;
  }
  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(easy_, option, value);
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  // Several threads of the process may use curl; signals are for single-threaded programs.
  set(CURLOPT_NOSIGNAL, 1L);
  // Only what the player reads: the resource host and version server (http, https) and the
  // package folder (file). A redirect may never turn a web address into a local file, nor an
  // https request into plain http: what was asked for authenticated arrives authenticated.
  const bool secure = url.size() >= 8 && curl_strnequal(url.c_str(), "https://", 8);
  set(CURLOPT_PROTOCOLS_STR, "http,https,file");
  set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  // The resource list that vouches for every bundle arrives over https; its peer must be the
  // host it claims to be.
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) set(CURLOPT_CAINFO, caFile.c_str());
  set(CURLOPT_USERAGENT, kUserAgent);
  set(CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  if (timeoutSeconds > 0) set(CURLOPT_TIMEOUT_MS, timeoutSeconds * 1000L);
  if (post) {
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_POSTFIELDS, body.data());
  }

  std::vector<std::string> lines;
  for (const auto& [name, value] : requestHeaders) {
    // "Name;" is curl's way to send a header with an empty value; "Name:" would remove it.
    lines.push_back(value.empty() ? name + ";" : name + ": " + value);
  }
  // A larger body would otherwise wait for "100 Continue", which some servers never send.
  if (post) lines.emplace_back("Expect:");
  for (const auto& line : lines) {
    curl_slist* grown = curl_slist_append(headerList_, line.c_str());
    if (grown == nullptr) {
      rc = CURLE_OUT_OF_MEMORY;
      break;
    }
    headerList_ = grown;
  }
  if (headerList_ != nullptr) set(CURLOPT_HTTPHEADER, headerList_);

  if (rc != CURLE_OK) {
    error = curl_easy_strerror(rc);
    Release();
    return false;
  }
  return true;
}

void WebTransfer::End(CURLcode result) {
  long code = 0;
  if (easy_ != nullptr) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  responseCode = code;
  if (result != CURLE_OK) {
    error = curl_easy_strerror(result);
  } else if (code >= 400) {
    // The status line as the server sent it, e.g. "HTTP/1.1 404 Not Found".
    error = statusLine.empty() ? "HTTP " + std::to_string(code) : statusLine;
  }
  Release();
}

void WebTransfer::Release() {
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  easy_ = nullptr;
  curl_slist_free_all(headerList_);
  headerList_ = nullptr;
}

void WebTransfer::PublishHeaders() {
  headersPublished_ = true;
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
    contentLength.store(length, std::memory_order_relaxed);
    responseBody.reserve(static_cast<std::size_t>(std::min(length, kMaxReserve)));
  }
  long code = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  worker_->PostHeaders(shared_from_this(), code, statusLine, responseHeaders);
}

std::size_t WebTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<WebTransfer*>(self);
  const std::size_t length = size * count;
  try {
    // Curl hands over no body of a redirect it follows, so the first body bytes mean the
    // headers of the final response are complete.
    if (!transfer->headersPublished_) transfer->PublishHeaders();
    transfer->responseBody.insert(transfer->responseBody.end(), data, data + length);
  } catch (...) {
    // Out of memory: fail this transfer (CURLE_WRITE_ERROR) instead of unwinding through curl.
    return 0;
  }
  transfer->downloaded.store(transfer->responseBody.size(), std::memory_order_relaxed);
  return length;
}

std::size_t WebTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<WebTransfer*>(self);
  const std::size_t length = size * count;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  try {
    if (line.starts_with("HTTP/")) {
      // A new response (after "100 Continue" or a redirect): only the last one's headers count.
      transfer->statusLine.assign(line);
      transfer->responseHeaders.clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      // An old-style folded continuation of the previous header's value.
      if (!transfer->responseHeaders.empty()) {
        auto& value = transfer->responseHeaders.back().second;
        value.append(" ").append(Trim(line));
      }
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      transfer->responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                             std::string(Trim(line.substr(colon + 1))));
    }
  } catch (...) {
    return 0;
  }
  return length;
}

}  // namespace quarle::engine
