/*
 * Answers HTTP requests with files of one folder or the text of a reply file, and can spoil
 * answers on purpose by fault rules. Start runs Configure, which checks the options and builds the
 * HttpServer whose callback is Handle. Handle counts the request, picks its fault and branches to
 * a short text, to Reply or to Resource; the last two meet in Send, which settles range and
 * headers before SendBody writes the body in pieces. Concurrent requests share the request counts,
 * the fault plan and the log; the plan and the log each have their own mutex.
 */
#include "tools/serve.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "tools/byte_range.h"
#include "tools/http_server.h"
#include "tools/request_stats.h"
#include "tools/resource_path.h"
#include "tools/response_body.h"

namespace quarle::tools {
namespace {

namespace fs = std::filesystem;
using Clock = ServeClock;

constexpr std::string_view kVersionPath = "/VersionServer/Version";
constexpr std::string_view kResourcePrefix = "/res/";
// Bodies go out in pieces of this size at most, so a drop or a slow rate is exact enough.
constexpr std::size_t kPiece = 64 * 1024;
// A slow body goes out in about this many pieces a second.
constexpr std::uint64_t kSlowPiecesPerSecond = 20;
// The corrupt fault inverts the last byte of every block of this size.
constexpr std::size_t kCorruptStride = 1024;
// A version reply is a small document; a larger file is refused rather than sent.
constexpr std::uintmax_t kMaxReplyBytes = 16 * 1024 * 1024;
// The version check posts an empty body; anything larger is not a client of this server.
constexpr std::size_t kMaxRequestBody = 1024 * 1024;
constexpr int kMinWorkerThreads = 8;
// A stalled answer is given up after this long even if its client never does.
constexpr auto kLongestStall = std::chrono::minutes(10);

// What the server knows of one request from its arrival to its log line; the handler owns it.
struct Exchange {
  std::string path;
  int attempt = 0;
  // A copy of the matching rule, so SetFaults does not change a request that is already being
  // answered.
  std::optional<Fault> fault;

  bool Has(FaultKind kind) const { return fault && fault->kind == kind; }
};

// The comparison is case-sensitive: ".TXT" is sent as application/octet-stream.
std::string ContentTypeOf(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".json") return "application/json";
  return "application/octet-stream";
}

// Judges by the first character that is not blank: " [1]" is JSON, while "error" and an empty text
// are plain.
std::string ReplyTypeOf(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const bool json = first != std::string::npos && (text[first] == '{' || text[first] == '[');
  return json ? "application/json; charset=utf-8" : "text/plain; charset=utf-8";
}

// The reply file as it is now; nullopt with the reason when it cannot be read.
std::optional<std::string> ReadReply(const fs::path& file, std::string& reason) {
  if (file.empty()) {
    reason = "no reply file was given";
    return std::nullopt;
  }
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    reason = "the reply file " + file.string() + " cannot be read (" + ec.message() + ")";
    return std::nullopt;
  }
  if (size > kMaxReplyBytes) {
    reason =
        "the reply file " + file.string() + " is larger than " + std::to_string(kMaxReplyBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets the failure bit on `text`, not on `in`, so it passes here and gives an
  // empty reply; a file that could not be opened fails.
  if (!in) {
    reason = "the reply file " + file.string() + " cannot be read";
    return std::nullopt;
  }
  return text.str();
}

// The last byte of every KiB and the last byte of the body, counted from the body's start.
void Invert(char* data, std::size_t length, std::size_t offset, std::size_t bodySize) {
  // In a body of 1500 bytes, bytes 1023 and 1499 are inverted. Because `at` is a position in the
  // whole body, a range request gets the same wrong bytes as a full download, however the pieces
  // are cut.
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t at = offset + i;
    if (at % kCorruptStride == kCorruptStride - 1 || at + 1 == bodySize)
      data[i] = static_cast<char>(~data[i]);
  }
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
  // The fraction goes right after the 19 characters strftime wrote, padded to three digits: 45 ms
  // gives ".045Z".
  std::snprintf(text + n, sizeof(text) - n, ".%03dZ", static_cast<int>(millis));
  return text;
}

// A request target as one log word: blanks and control bytes percent-encoded.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The percent sign passes unchanged, so a target that arrived encoded is logged as it came. A
    // line feed becomes %0A, which keeps the entry on one line.
    if (byte > 0x20 && byte < 0x7f) {
      out += c;
      continue;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
  }
  return out;
}

// The host part of the base URL: loopback when the server listens on every address.
std::string UrlHost(const std::string& bind) {
  if (bind.empty() || bind == "0.0.0.0" || bind == "::") return "127.0.0.1";
  // A colon means an IPv6 address, which needs brackets in a URL so that its colons are not taken
  // for the port's: "::1" becomes "[::1]".
  return bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
}

// If-Range names the file as it is now: its entity tag (a strong one) or its date.
bool IfRangeHolds(const HttpRequest& req, const ResponseBody& body) {
  const std::string* condition = req.Header("if-range");
  // Without the header there is no condition, so the range may be used. A text reply has no
  // validators, so any If-Range fails for it. The date is compared as text, not parsed: another
  // spelling of the same moment does not match.
  if (condition == nullptr) return true;
  if (body.ETag().empty()) return false;
  return *condition == body.ETag() || *condition == body.LastModified();
}

}  // namespace

// Runs the same read as a request does, so this check and a later answer agree as long as the file
// does not change.
std::string CheckReplyFile(const fs::path& file) {
  std::string reason;
  return ReadReply(file, reason) ? std::string() : reason;
}

struct ResourceServer::Impl {
  // Members are initialised in the order they are declared, so `options` must stay above `faults`,
  // which is moved out of it. From then on `options.faults` is not to be read.
  explicit Impl(ServeOptions o) : options(std::move(o)), faults(std::move(options.faults)) {}

  void Configure();
  void Handle(HttpRequest& req, HttpReply& reply);
  void Reply(const HttpRequest& req, HttpReply& reply, Exchange& exchange);
  void Resource(const HttpRequest& req, HttpReply& reply, Exchange& exchange);
  void Send(const HttpRequest& req, HttpReply& reply, const ResponseBody& body, const std::string& type,
            const Exchange& exchange);
  void SendBody(HttpReply& reply, const ResponseBody& body, std::uint64_t first, std::uint64_t length,
                const Exchange& exchange);
  void Text(HttpReply& reply, int status, const std::string& text, std::vector<HttpHeader> headers = {});
  void Log(const HttpRequest& req, const HttpReply& reply, const Exchange* exchange);
  void LogLine(const std::string& line);

  ServeOptions options;
  // Empty when no folder is served, otherwise canonical, as ResolveResourcePath requires.
  fs::path root;
  // Null until Configure has passed all its checks; Start, Stop and Port use that to tell whether
  // the server was set up.
  std::unique_ptr<HttpServer> http;
  RequestStats stats;

  // Guards `faults`, which requests read while SetFaults may replace it.
  std::mutex faultsMutex;
  FaultPlan faults;

  // Guards `logFile` and also keeps calls of `options.log` one at a time.
  std::mutex logMutex;
  std::ofstream logFile;
};

void ResourceServer::Impl::Configure() {
  if (!options.root.empty()) {
    std::error_code ec;
    root = fs::canonical(options.root, ec);
    if (ec || !fs::is_directory(root, ec)) throw ServeError("no folder at " + options.root.string());
  }
  // True when just one of the two is given.
  if (options.tlsCert.empty() != options.tlsKey.empty())
    throw ServeError("https needs both a certificate and its key");
  for (const fs::path& file : {options.tlsCert, options.tlsKey})
    if (!file.empty() && !fs::is_regular_file(file)) throw ServeError("no file at " + file.string());
  if (!options.logFile.empty()) {
    logFile.open(options.logFile, std::ios::app);
    if (!logFile) throw ServeError("cannot append to the log file " + options.logFile.string());
  }
  HttpServerOptions server;
  server.bind = options.bind;
  server.port = options.port;
  server.tlsCert = options.tlsCert;
  server.tlsKey = options.tlsKey;
  // A smaller request is raised: 2 workers become 8.
  server.workers = std::max(options.workerThreads, kMinWorkerThreads);
  server.connectionsPerAddress = std::max(1, options.connectionsPerAddress);
  server.headTimeout = options.headTimeout;
  server.maxRequestBody = kMaxRequestBody;
  // A connection turned away here never reaches Handle, so it gets its own log line, with "-" for
  // the method, the target and the attempt.
  server.refused = [this](const std::string& address, const std::string& reason) {
    LogLine(Timestamp() + " - - 503 0 attempt=- refused=" + address + ": " + reason);
  };
  http = std::make_unique<HttpServer>(std::move(server),
                                      [this](HttpRequest& req, HttpReply& reply) { Handle(req, reply); });
}

void ResourceServer::Impl::Text(HttpReply& reply, int status, const std::string& text,
                                std::vector<HttpHeader> headers) {
  const std::string body = "quarle serve: " + text + "\n";
  headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
  if (reply.Head(status, headers, body.size())) reply.Body(body.data(), body.size());
}

void ResourceServer::Impl::Handle(HttpRequest& req, HttpReply& reply) {
  // A request that could not be read returns before stats.Begin, so it counts as no attempt and no
  // fault can match it.
  if (req.refusal != 0) {
    Text(reply, req.refusal, "refused the request: " + req.reason);
    return Log(req, reply, nullptr);
  }
  Exchange exchange;
  exchange.path = req.path;
  // Begin comes before the fault lookup because the attempt number it returns helps choose the
  // rule. Each way on from here must reach stats.End with the same path, or the request would stay
  // in flight.
  exchange.attempt = stats.Begin(req.path);
  {
    std::lock_guard lock(faultsMutex);
    exchange.fault = faults.Find(req.path, exchange.attempt);
  }
  const bool known = req.method == "GET" || req.method == "HEAD" || req.method == "POST";
  // A delay only postpones: the request then takes its normal branch below, and counts as in
  // flight while it waits.
  if (exchange.Has(FaultKind::Delay))
    reply.Sleep(Clock::now() + std::chrono::milliseconds(exchange.fault->value));
  // Tested before method and path, so a status fault also replaces what would have been a 405 or
  // 404.
  if (exchange.Has(FaultKind::Status)) {
    Text(reply, static_cast<int>(exchange.fault->value), "fault " + exchange.fault->Describe());
  } else if (!known) {
    // The body, if any, is not read: the connection closes after this answer.
    reply.Close();
    Text(reply, 405, "this server answers GET, HEAD and POST only", {{"Allow", "GET, HEAD, POST"}});
  } else if (req.path == kVersionPath) {
    Reply(req, reply, exchange);
  } else if (req.path.starts_with(kResourcePrefix)) {
    if (req.method == "POST")
      Text(reply, 405, "files under /res/ are read with GET", {{"Allow", "GET, HEAD"}});
    else
      Resource(req, reply, exchange);
  } else {
    Text(reply, 404,
         "nothing at " + req.path + "; files are under /res/, the version reply at " + std::string(kVersionPath));
  }
  stats.End(req.path);
  Log(req, reply, &exchange);
}

void ResourceServer::Impl::Reply(const HttpRequest& req, HttpReply& reply, Exchange& exchange) {
  std::string reason;
  auto text = ReadReply(options.replyFile, reason);
  if (!text) {
    if (options.problem)
      options.problem("answered 500 to " + req.method + " " + Printable(req.target) + ": " + reason);
    return Text(reply, 500, reason);
  }
  // The type must be worked out first, since the next line moves the text away.
  const std::string type = ReplyTypeOf(*text);
  // The temporary body lives until the end of this full expression, so the reference stays valid
  // throughout Send.
  Send(req, reply, *ResponseBody::FromText(std::move(*text)), type, exchange);
}

void ResourceServer::Impl::Resource(const HttpRequest& req, HttpReply& reply, Exchange& exchange) {
  if (root.empty()) return Text(reply, 404, "no folder is served");
  const ResolvedPath found =
      ResolveResourcePath(root, std::string_view(req.path).substr(kResourcePrefix.size()));
  // The path is not repeated: the client knows what it asked for, and the text is not
  // a place for bytes the server refused.
  if (found.verdict == PathVerdict::Malformed) return Text(reply, 400, "refused the path: " + found.reason);
  // The file may vanish between resolving and opening; the null body then gives the same 404 as a
  // missing file.
  auto body = found.verdict == PathVerdict::Found ? ResponseBody::OpenFile(found.file) : nullptr;
  if (!body) return Text(reply, 404, "no file " + req.path);
  Send(req, reply, *body, ContentTypeOf(found.file), exchange);
}

void ResourceServer::Impl::Send(const HttpRequest& req, HttpReply& reply, const ResponseBody& body,
                                const std::string& type, const Exchange& exchange) {
  const std::uint64_t size = body.Size();
  std::vector<HttpHeader> headers = {{"Content-Type", type}, {"Accept-Ranges", "bytes"}};
  if (!body.ETag().empty()) {
    headers.push_back({"ETag", body.ETag()});
    headers.push_back({"Last-Modified", body.LastModified()});
  }
  ByteRange range;
  // The header is parsed only when the method is not POST and If-Range, if sent, still matches. A
  // client that resumes a file changed since then gets no part of the new one to join to its old
  // bytes.
  if (const std::string* asked = req.Header("range"); asked && req.method != "POST" && IfRangeHolds(req, body))
    range = ParseByteRange(*asked, size);
  if (range.kind == ByteRange::Unsatisfiable) {
    headers.erase(headers.begin());
    return Text(reply, 416, "the range is outside the " + std::to_string(size) + " bytes",
                {{"Content-Range", range.ContentRange(size)}});
  }
  const bool part = range.kind == ByteRange::Part;
  if (part) headers.push_back({"Content-Range", range.ContentRange(size)});
  const std::uint64_t length = part ? range.Length() : size;
  if (!reply.Head(part ? 206 : 200, headers, length)) return reply.Close();
  SendBody(reply, body, part ? range.first : 0, length, exchange);
}

// The body from `first`, shaped by the request's fault.
void ResourceServer::Impl::SendBody(HttpReply& reply, const ResponseBody& body, std::uint64_t first,
                                    std::uint64_t length, const Exchange& exchange) {
  // What the number means depends on the kind: a byte count for drop and stall, a rate for slow. A
  // delay's milliseconds are also in it, but no branch below uses them.
  const std::uint64_t value = exchange.fault ? exchange.fault->value : 0;
  const auto start = Clock::now();
  std::string buffer;
  std::uint64_t sent = 0;
  while (sent < length) {
    std::uint64_t piece = std::min<std::uint64_t>(length - sent, kPiece);
    if (exchange.Has(FaultKind::Drop) || exchange.Has(FaultKind::Stall)) {
      // Counts bytes of this answer, not positions in the file. With drop 70000 on a 200000-byte
      // answer, the pieces are 65536 and 4464 bytes, then the connection closes. If the value is
      // at least `length`, the loop ends first and the fault has no effect.
      if (sent >= value) {
        if (exchange.Has(FaultKind::Stall)) return reply.HoldUntilClosed(Clock::now() + kLongestStall);
        return reply.Close();
      }
      piece = std::min(piece, value - sent);
    } else if (exchange.Has(FaultKind::Slow)) {
      // At 65536 bytes a second a piece is 3276 bytes, and the second one is due about 50 ms after
      // the start. A rate below 20 would divide to 0, so the lower bound of 1 keeps the loop
      // moving.
      piece = std::clamp<std::uint64_t>(value / kSlowPiecesPerSecond, 1, piece);
      // Paced by what is already out: the body never arrives faster than the rate.
      const std::chrono::duration<double> due(static_cast<double>(sent) / static_cast<double>(value));
      // The due time is reckoned from `start`, not from the previous piece, so time lost in one
      // write does not add up over the body.
      if (!reply.Sleep(start + std::chrono::duration_cast<Clock::duration>(due))) return reply.Close();
    }
    buffer.resize(piece);
    const std::uint64_t at = first + sent;
    // The headers have already promised `length` bytes, so a failure can no longer become an error
    // status; closing the connection is how the client learns the body is incomplete.
    if (!body.Read(at, piece, buffer.data())) return reply.Close();
    if (exchange.Has(FaultKind::Corrupt)) Invert(buffer.data(), piece, at, body.Size());
    if (!reply.Body(buffer.data(), piece)) return reply.Close();
    sent += piece;
  }
}

// Called after the answer, when the status and the byte count are final. `exchange` is null for a
// refused request.
void ResourceServer::Impl::Log(const HttpRequest& req, const HttpReply& reply, const Exchange* exchange) {
  // An empty method or target is written as "-", so the later words keep their places in the line.
  std::string line = Timestamp() + " " + (req.method.empty() ? "-" : Printable(req.method)) + " " +
                     (req.target.empty() ? "-" : Printable(req.target)) + " " + std::to_string(reply.Status()) +
                     " " + std::to_string(reply.BodyBytes()) +
                     " attempt=" + (exchange ? std::to_string(exchange->attempt) : "-");
  if (exchange && exchange->fault) line += " fault=" + exchange->fault->Describe();
  LogLine(line);
}

void ResourceServer::Impl::LogLine(const std::string& line) {
  // The callback runs under this lock: it must not cause another log line on the same thread, and
  // a slow one holds up other requests that want to log.
  std::lock_guard lock(logMutex);
  if (logFile.is_open()) logFile << line << '\n' << std::flush;
  if (options.log) options.log(line);
}

ResourceServer::ResourceServer(ServeOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Stop must come before `impl_` is destroyed: handlers use the counts, the faults and the log,
// which are declared after `http` and so are destroyed before it.
ResourceServer::~ResourceServer() { Stop(); }

void ResourceServer::Start() {
  // `http` stays set after Stop, so a stopped server cannot be started again. If Configure throws,
  // `http` is still null and Start may be tried once more.
  if (impl_->http) throw ServeError("a server starts once");
  impl_->Configure();
  impl_->http->Start();
}

void ResourceServer::Stop() {
  if (impl_->http) impl_->http->Stop();
}

// 0 before Start, so the URLs built from it are of use only afterwards.
int ResourceServer::Port() const { return impl_->http ? impl_->http->Port() : 0; }

std::string ResourceServer::BaseUrl() const {
  const bool tls = !impl_->options.tlsCert.empty();
  return std::string(tls ? "https" : "http") + "://" + UrlHost(impl_->options.bind) + ":" + std::to_string(Port()) +
         "/";
}

// Drops the prefix's leading slash, because BaseUrl already ends in one.
std::string ResourceServer::ResUrl() const { return BaseUrl() + std::string(kResourcePrefix.substr(1)); }

void ResourceServer::SetFaults(FaultPlan faults) {
  std::lock_guard lock(impl_->faultsMutex);
  impl_->faults = std::move(faults);
}

int ResourceServer::Hits(std::string_view path) const { return impl_->stats.Hits(path); }
int ResourceServer::InFlight(std::string_view prefix) const { return impl_->stats.InFlight(prefix); }
int ResourceServer::MaxInFlight(std::string_view prefix) const { return impl_->stats.MaxInFlight(prefix); }

}  // namespace quarle::tools
