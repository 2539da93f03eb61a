#include "engine/net/web_transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <string_view>

#include "engine/net/curl_worker.h"

namespace quarle::engine {
namespace {

constexpr curl_off_t kMaxReserve = 64 * 1024 * 1024;
constexpr long kMaxRedirects = 10;
constexpr std::size_t kWritePiece = 256 * 1024;
constexpr auto kWriteEvery = std::chrono::milliseconds(50);
constexpr const char* kUserAgent = "Quarle/1.0";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && curl_strnequal(a.data(), b.data(), a.size());
}

std::string Larger(std::uint64_t bound) {
  return "response body larger than " + std::to_string(bound) + " bytes";
}

// The first byte of "bytes START-END/TOTAL"; nothing for any other form.
std::optional<std::uint64_t> RangeStart(std::string_view contentRange) {
  constexpr std::string_view kUnit = "bytes ";
  if (contentRange.substr(0, kUnit.size()) != kUnit) return std::nullopt;
  contentRange.remove_prefix(kUnit.size());
  std::uint64_t start = 0;
  const auto [end, ec] =
      std::from_chars(contentRange.data(), contentRange.data() + contentRange.size(), start);
  if (ec != std::errc() || end == contentRange.data() + contentRange.size() || *end != '-')
    return std::nullopt;
  return start;
}

bool IsHttp(const std::string& url) {
  return (url.size() >= 7 && curl_strnequal(url.c_str(), "http://", 7)) ||
         (url.size() >= 8 && curl_strnequal(url.c_str(), "https://", 8));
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
  if (connectTimeoutMs > 0) set(CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
  if (lowSpeedBytes > 0 && lowSpeedSeconds > 0) {
    set(CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytes);
    set(CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds);
  }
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
  if (bodyFile && !PreparePart()) {
    error = fileError;
    Release();
    return false;
  }
  if (resumeFrom_ > 0) {
    lines.push_back("Range: bytes=" + std::to_string(resumeFrom_) + "-");
    if (!validator_.empty()) lines.push_back("If-Range: " + validator_);
  }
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
  if (bodyFile) {
    // An empty body never reached the body callback; its file is made (or emptied) here.
    if (result == CURLE_OK && !headersPublished_ && fd_ < 0 && !OpenBodyFile(code))
      result = CURLE_WRITE_ERROR;
    // The host has less than the part holds: the part is not of this file.
    if (code == 416 && resumeFrom_ > 0) ResetPart();
    CloseBodyFile();
    wroteFile = toFile_;
  }
  // An error page cut short by the body bound is still told by its status.
  const bool errorPage = code >= 400 && (result == CURLE_OK || !stopReason_.empty());
  if (!fileError.empty()) {
    error = fileError;
  } else if (errorPage) {
    // The status line as the server sent it, e.g. "HTTP/1.1 404 Not Found".
    error = statusLine.empty() ? "HTTP " + std::to_string(code) : statusLine;
  } else if (!stopReason_.empty()) {
    error = stopReason_;
  } else if (result != CURLE_OK) {
    error = curl_easy_strerror(result);
  }
  Release();
}

void WebTransfer::Release() {
  CloseBodyFile();
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  easy_ = nullptr;
  curl_slist_free_all(headerList_);
  headerList_ = nullptr;
}

long WebTransfer::PublishHeaders() {
  headersPublished_ = true;
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
    contentLength.store(length, std::memory_order_relaxed);
  long code = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  worker_->PostHeaders(shared_from_this(), code, statusLine, responseHeaders);
  return code;
}

std::size_t WebTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<WebTransfer*>(self);
  const std::size_t length = size * count;
  try {
    if (!transfer->TakeBody(data, length)) return 0;
  } catch (...) {
    // Out of memory: fail this transfer (CURLE_WRITE_ERROR) instead of unwinding through curl.
    return 0;
  }
  return length;
}

bool WebTransfer::TakeBody(const char* data, std::size_t length) {
  // Curl hands over no body of a redirect it follows, so the first body bytes mean the
  // headers of the final response are complete.
  if (!headersPublished_) {
    const long code = PublishHeaders();
    if (bodyFile && !OpenBodyFile(code)) return false;
    const std::int64_t announced = contentLength.load(std::memory_order_relaxed);
    if (announced > 0 && static_cast<std::uint64_t>(announced) > maxBodyBytes) {
      stopReason_ = Larger(maxBodyBytes);
      return false;
    }
    // A host may announce any length: at most this much is reserved up front, and the buffer
    // grows past it only as bytes really arrive.
    if (!toFile_ && announced > 0)
      responseBody.reserve(static_cast<std::size_t>(std::min<curl_off_t>(announced, kMaxReserve)));
  }
  const std::uint64_t held = toFile_ ? fileBytes_ : responseBody.size();
  if (length > maxBodyBytes - std::min(held, maxBodyBytes)) {
    stopReason_ = Larger(maxBodyBytes);
    return false;
  }
  if (toFile_) {
    if (!WriteBodyFile(data, length)) return false;
  } else {
    responseBody.insert(responseBody.end(), data, data + length);
  }
  downloaded.store(toFile_ ? fileBytes_ : responseBody.size(), std::memory_order_relaxed);
  return true;
}

bool WebTransfer::PreparePart() {
  const BodyFile& file = *bodyFile;
  std::error_code ec;
  if (file.path.has_parent_path()) std::filesystem::create_directories(file.path.parent_path(), ec);
  if (ec) {
    fileError = "cannot write " + file.path.string() + ": " + ec.message();
    return false;
  }
  const std::uint64_t size = std::filesystem::file_size(file.path, ec);
  const auto info = ec ? std::nullopt : BodyFile::ReadInfo(file.path);
  // A full part is not continued either: a kill between its last byte and its rename, or a
  // body whose digest failed; fetching it whole costs one file and settles both. Only a web
  // host can be asked for a range.
  if (!ec && size > 0 && info && info->key == file.key && size < file.limit && IsHttp(url)) {
    resumeFrom_ = size;
    validator_ = info->validator;
    return true;
  }
  // Nothing of use: a whole download, without an info file left over.
  BodyFile::Remove(file.path);
  return true;
}

bool WebTransfer::OpenBodyFile(long code) {
  BodyFile& file = *bodyFile;
  // An error page stays in memory, as any body does; the part is left as it was.
  if (code != 0 && (code < 200 || code > 299)) return true;
  const bool resumed = code == 206 && resumeFrom_ > 0;
  if (code == 206) {
    const auto start = RangeStart(Header("Content-Range"));
    if (!resumed || start != resumeFrom_) {
      ResetPart();
      stopReason_ = "the host answered with a range from " + (start ? std::to_string(*start) : "?") +
                    ", not from " + std::to_string(resumeFrom_);
      return false;
    }
  }
  const std::int64_t announced = contentLength.load(std::memory_order_relaxed);
  if (!resumed && announced >= 0 && static_cast<std::uint64_t>(announced) <= kWritePiece) {
    // A small whole body stays in memory: it would be gathered there before its first write
    // anyway, the worker that takes its digest stores it (PartFileJob), and nothing of it is
    // worth resuming. A part the host did not continue is of no use now.
    if (resumeFrom_ > 0) BodyFile::Remove(file.path);
    return true;
  }
  fd_ = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    FailFile("cannot write");
    return false;
  }
  // Only what the part held when the request was made is kept: bytes past it (a torn last
  // write) are not trusted.
  const std::uint64_t keep = resumed ? resumeFrom_ : 0;
  if (::ftruncate(fd_, static_cast<off_t>(keep)) != 0 ||
      ::lseek(fd_, static_cast<off_t>(keep), SEEK_SET) < 0) {
    FailFile("cannot write");
    return false;
  }
  if (!resumed) {
    // A whole body: the info that lets a later attempt resume it.
    std::string validator = Header("ETag");
    if (validator.empty() || validator.starts_with("W/")) validator = Header("Last-Modified");
    BodyFile::WriteInfo(file.path, {file.key, validator});
  } else {
    const std::int64_t rest = contentLength.load(std::memory_order_relaxed);
    if (rest >= 0) contentLength.store(rest + static_cast<std::int64_t>(keep), std::memory_order_relaxed);
  }
  fileBytes_ = keep;
  toFile_ = true;
  downloaded.store(fileBytes_, std::memory_order_relaxed);
  return true;
}

bool WebTransfer::WriteBodyFile(const char* data, std::size_t length) {
  // Gathered into pieces of kWritePiece: a write per piece, not per network read, on the
  // thread every transfer shares. A slow body is written at least every kWriteEvery, so a kill
  // loses little of what arrived.
  pending_.insert(pending_.end(), data, data + length);
  fileBytes_ += length;
  const auto now = std::chrono::steady_clock::now();
  if (pending_.size() < kWritePiece && now - lastFlush_ < kWriteEvery) return true;
  lastFlush_ = now;
  return FlushPart();
}

bool WebTransfer::FlushPart() {
  const char* at = pending_.data();
  std::size_t left = pending_.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      FailFile("cannot write");
      pending_.clear();
      return false;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  pending_.clear();
  return true;
}

void WebTransfer::FailFile(const std::string& what) {
  fileError = what + " " + bodyFile->path.string() + ": " + std::strerror(errno);
}

void WebTransfer::ResetPart() {
  pending_.clear();
  if (fd_ >= 0) {
    if (::ftruncate(fd_, 0) != 0) {
      // Left as it is; the next attempt finds a part of the wrong size and starts over anyway.
    }
  } else {
    std::error_code ec;
    if (std::filesystem::exists(bodyFile->path, ec)) std::filesystem::resize_file(bodyFile->path, 0, ec);
  }
  std::error_code ec;
  std::filesystem::remove(BodyFile::InfoOf(bodyFile->path), ec);
}

void WebTransfer::CloseBodyFile() {
  if (fd_ < 0) return;
  // What arrived stays in the part, also when the transfer broke off: the next attempt
  // continues from it.
  if (toFile_ && fileError.empty()) FlushPart();
  ::close(fd_);
  fd_ = -1;
}

std::string WebTransfer::Header(std::string_view name) const {
  for (const auto& [key, value] : responseHeaders)
    if (SameName(key, name)) return value;
  return {};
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
