#include "tools/serve.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "tools/accepted_connections.h"
#include "tools/request_stats.h"
#include "tools/resource_path.h"
#include "tools/response_body.h"

namespace quarle::tools {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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
constexpr auto kStartBudget = std::chrono::seconds(5);

// What the server knows of one request from its arrival to its log line. The handler, the
// body provider and the logger of a request all run on the thread that serves its connection,
// one after the other, so the fields need no lock.
struct Exchange {
  std::string path;
  int attempt = 0;
  std::optional<Fault> fault;
  // The body goes through the provider, which counts what it sends.
  bool streamed = false;
  std::uint64_t sent = 0;
  Clock::time_point bodyStart{};
  bool finished = false;

  bool Has(FaultKind kind) const { return fault && fault->kind == kind; }
};

void SetText(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content("quarle serve: " + text + "\n", "text/plain; charset=utf-8");
}

std::string ContentTypeOf(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".json") return "application/json";
  return "application/octet-stream";
}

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
  if (!in) {
    reason = "the reply file " + file.string() + " cannot be read";
    return std::nullopt;
  }
  return text.str();
}

// The last byte of every KiB and the last byte of the body, counted from the body's start.
void Invert(char* data, std::size_t length, std::size_t offset, std::size_t bodySize) {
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
  std::snprintf(text + n, sizeof(text) - n, ".%03dZ", static_cast<int>(millis));
  return text;
}

// A request target as one log word: blanks and control bytes percent-encoded.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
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
  return bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
}

}  // namespace

struct ResourceServer::Impl {
  explicit Impl(ServeOptions o) : options(std::move(o)), faults(std::move(options.faults)) {}

  void Configure();
  void Bind();
  void Handle(const httplib::Request& req, httplib::Response& res);
  void Reply(httplib::Response& res, const std::shared_ptr<Exchange>& exchange);
  void Resource(const httplib::Request& req, httplib::Response& res,
                const std::shared_ptr<Exchange>& exchange);
  void Stream(httplib::Response& res, std::shared_ptr<ResponseBody> body, const std::string& type,
              std::shared_ptr<Exchange> exchange);
  bool Provide(const ResponseBody& body, Exchange& exchange, std::size_t offset, std::size_t length,
               httplib::DataSink& sink);
  void Finish(Exchange& exchange);
  void Log(const httplib::Request& req, const httplib::Response& res);
  // Waits until `deadline`; false when the server stops first.
  bool SleepUntil(Clock::time_point deadline);

  ServeOptions options;
  fs::path root;
  std::unique_ptr<httplib::Server> http;
  std::thread listener;
  int listenSocket = -1;
  // Where the connections Stop shuts down were accepted; unset until the server listens.
  std::optional<sockaddr_storage> listening;
  int port = 0;
  RequestStats stats;

  std::mutex faultsMutex;
  FaultPlan faults;

  std::mutex exchangesMutex;
  std::unordered_map<const httplib::Request*, std::shared_ptr<Exchange>> exchanges;

  std::mutex logMutex;
  std::ofstream logFile;

  std::mutex stopMutex;
  std::condition_variable stopped;
  bool stopping = false;
};

void ResourceServer::Impl::Configure() {
  if (!options.root.empty()) {
    std::error_code ec;
    root = fs::canonical(options.root, ec);
    if (ec || !fs::is_directory(root, ec)) throw ServeError("no folder at " + options.root.string());
  }
  if (options.tlsCert.empty() != options.tlsKey.empty())
    throw ServeError("https needs both a certificate and its key");
  if (!options.tlsCert.empty()) {
    for (const fs::path& file : {options.tlsCert, options.tlsKey})
      if (!fs::is_regular_file(file)) throw ServeError("no file at " + file.string());
    http = std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
    if (!http->is_valid())
      throw ServeError("the certificate " + options.tlsCert.string() + " and key " + options.tlsKey.string() +
                       " cannot be used (not PEM, or not a pair)");
  } else {
    http = std::make_unique<httplib::Server>();
  }
  if (!options.logFile.empty()) {
    logFile.open(options.logFile, std::ios::app);
    if (!logFile) throw ServeError("cannot append to the log file " + options.logFile.string());
  }

  const int threads = std::max(options.workerThreads, kMinWorkerThreads);
  http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // An idle connection holds a worker thread; a short keep-alive frees it soon for a
  // connection that waits in the queue.
  http->set_keep_alive_timeout(1);
  http->set_keep_alive_max_count(100);
  http->set_tcp_nodelay(true);
  http->set_read_timeout(5);
  http->set_write_timeout(10);
  http->set_payload_max_length(kMaxRequestBody);
  // httplib's default also sets SO_REUSEPORT, which would let a second server share a port
  // that is already taken instead of failing to start. The socket is remembered for Bind.
  http->set_socket_options([this](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    listenSocket = sock;
  });
  // One handler for every path, so that faults and attempt counts cover them all.
  const auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
  http->Get(R"([\s\S]*)", handle);
  http->Post(R"([\s\S]*)", handle);
  http->set_logger([this](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
}

void ResourceServer::Impl::Bind() {
  if (options.port == 0) {
    port = http->bind_to_any_port(options.bind);
  } else if (options.port > 0 && options.port < 65536 && http->bind_to_port(options.bind, options.port)) {
    port = options.port;
  }
  if (port <= 0) {
    throw ServeError("cannot listen on " + options.bind + ":" + std::to_string(options.port) +
                     " (address not local, or the port in use)");
  }
  // httplib listens with a backlog of 5: a burst of parallel downloads would overflow it, and
  // the kernel would drop the extra connections until the client retries a second later.
  // Listening again on Linux only raises the backlog.
  if (listenSocket >= 0) {
    ::listen(listenSocket, SOMAXCONN);
    listening = LocalAddressOf(listenSocket);
  }
  // httplib's server constructor ignores SIGPIPE for the process: a client that goes away
  // mid-body only fails a write.
  listener = std::thread([this] { http->listen_after_bind(); });
  const auto deadline = Clock::now() + kStartBudget;
  while (!http->is_running()) {
    if (Clock::now() > deadline) throw ServeError("the server did not start listening");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void ResourceServer::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
  auto exchange = std::make_shared<Exchange>();
  exchange->path = req.path;
  exchange->attempt = stats.Begin(req.path);
  {
    std::lock_guard lock(faultsMutex);
    exchange->fault = faults.Find(req.path, exchange->attempt);
  }
  {
    std::lock_guard lock(exchangesMutex);
    exchanges[&req] = exchange;
  }
  if (exchange->Has(FaultKind::Delay))
    SleepUntil(Clock::now() + std::chrono::milliseconds(exchange->fault->value));
  if (exchange->Has(FaultKind::Status)) {
    SetText(res, static_cast<int>(exchange->fault->value), "fault " + exchange->fault->Describe());
    return;
  }
  if (req.path == kVersionPath) return Reply(res, exchange);
  if (req.path.starts_with(kResourcePrefix)) {
    if (req.method == "POST") return SetText(res, 405, "files under /res/ are read with GET");
    return Resource(req, res, exchange);
  }
  SetText(res, 404,
          "nothing at " + req.path + "; files are under /res/, the version reply at " +
              std::string(kVersionPath));
}

void ResourceServer::Impl::Reply(httplib::Response& res, const std::shared_ptr<Exchange>& exchange) {
  std::string reason;
  auto text = ReadReply(options.replyFile, reason);
  if (!text) return SetText(res, 500, reason);
  const std::string type = ReplyTypeOf(*text);
  Stream(res, ResponseBody::FromText(std::move(*text)), type, exchange);
}

void ResourceServer::Impl::Resource(const httplib::Request& req, httplib::Response& res,
                                    const std::shared_ptr<Exchange>& exchange) {
  if (root.empty()) return SetText(res, 404, "no folder is served");
  const ResolvedPath found =
      ResolveResourcePath(root, std::string_view(req.path).substr(kResourcePrefix.size()));
  if (found.verdict == PathVerdict::Malformed)
    return SetText(res, 400, "refused " + req.path + ": " + found.reason);
  auto body = found.verdict == PathVerdict::Found ? ResponseBody::OpenFile(found.file) : nullptr;
  if (!body) return SetText(res, 404, "no file " + req.path);
  Stream(res, std::move(body), ContentTypeOf(found.file), exchange);
}

void ResourceServer::Impl::Stream(httplib::Response& res, std::shared_ptr<ResponseBody> body,
                                  const std::string& type, std::shared_ptr<Exchange> exchange) {
  // httplib sends no Content-Length for a provider of zero bytes; an empty text carries one.
  if (body->Size() == 0) return res.set_content("", type);
  exchange->streamed = true;
  const std::size_t size = body->Size();
  res.set_content_provider(size, type,
                           [this, body = std::move(body), exchange = std::move(exchange)](
                               std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return Provide(*body, *exchange, offset, length, sink);
                           });
}

// One piece of a body, shaped by the request's fault. Returning false closes the connection.
bool ResourceServer::Impl::Provide(const ResponseBody& body, Exchange& exchange, std::size_t offset,
                                   std::size_t length, httplib::DataSink& sink) {
  if (exchange.sent == 0) exchange.bodyStart = Clock::now();
  std::size_t piece = std::min(length, kPiece);
  const std::uint64_t value = exchange.fault ? exchange.fault->value : 0;
  if (exchange.Has(FaultKind::Drop)) {
    if (exchange.sent >= value) return false;
    piece = static_cast<std::size_t>(std::min<std::uint64_t>(piece, value - exchange.sent));
  } else if (exchange.Has(FaultKind::Slow)) {
    piece = static_cast<std::size_t>(std::clamp<std::uint64_t>(value / kSlowPiecesPerSecond, 1, piece));
    // Paced by what is already out: the body never arrives faster than the rate.
    const std::chrono::duration<double> due(static_cast<double>(exchange.sent) / static_cast<double>(value));
    if (!SleepUntil(exchange.bodyStart + std::chrono::duration_cast<Clock::duration>(due))) return false;
  }
  std::string buffer(piece, '\0');
  if (!body.Read(offset, piece, buffer.data())) return false;
  if (exchange.Has(FaultKind::Corrupt)) Invert(buffer.data(), piece, offset, body.Size());
  if (!sink.write(buffer.data(), piece)) return false;
  exchange.sent += piece;
  // The last byte this answer owes is out: the client may already start its next request.
  if (piece == length) Finish(exchange);
  return true;
}

void ResourceServer::Impl::Finish(Exchange& exchange) {
  if (exchange.finished) return;
  exchange.finished = true;
  stats.End(exchange.path);
}

void ResourceServer::Impl::Log(const httplib::Request& req, const httplib::Response& res) {
  std::shared_ptr<Exchange> exchange;
  {
    std::lock_guard lock(exchangesMutex);
    if (auto it = exchanges.find(&req); it != exchanges.end()) {
      exchange = std::move(it->second);
      exchanges.erase(it);
    }
  }
  if (exchange) Finish(*exchange);
  std::uint64_t bytes = 0;
  if (req.method != "HEAD") bytes = exchange && exchange->streamed ? exchange->sent : res.body.size();
  std::string line = Timestamp() + " " + (req.method.empty() ? "-" : Printable(req.method)) + " " +
                     (req.target.empty() ? "-" : Printable(req.target)) + " " + std::to_string(res.status) +
                     " " + std::to_string(bytes) +
                     " attempt=" + (exchange ? std::to_string(exchange->attempt) : "-");
  if (exchange && exchange->fault) line += " fault=" + exchange->fault->Describe();

  std::lock_guard lock(logMutex);
  if (logFile.is_open()) logFile << line << '\n' << std::flush;
  if (options.log) options.log(line);
}

bool ResourceServer::Impl::SleepUntil(Clock::time_point deadline) {
  std::unique_lock lock(stopMutex);
  return !stopped.wait_until(lock, deadline, [this] { return stopping; });
}

ResourceServer::ResourceServer(ServeOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

ResourceServer::~ResourceServer() { Stop(); }

void ResourceServer::Start() {
  if (impl_->http) throw ServeError("a server starts once");
  impl_->Configure();
  impl_->Bind();
}

void ResourceServer::Stop() {
  {
    std::lock_guard lock(impl_->stopMutex);
    impl_->stopping = true;
  }
  impl_->stopped.notify_all();
  if (impl_->http) impl_->http->stop();
  // Nothing new is accepted now, and httplib asks no body for another piece. But a write that
  // waits on a client that reads slowly or not at all lasts until the write timeout (10 s), an
  // idle keep-alive connection until its timeout, and the listener joins every worker: the
  // connections are cut instead.
  if (impl_->listening) ShutDownAcceptedConnections(*impl_->listening);
  if (impl_->listener.joinable()) impl_->listener.join();
}

int ResourceServer::Port() const { return impl_->port; }

std::string ResourceServer::BaseUrl() const {
  const bool tls = !impl_->options.tlsCert.empty();
  return std::string(tls ? "https" : "http") + "://" + UrlHost(impl_->options.bind) + ":" +
         std::to_string(impl_->port) + "/";
}

std::string ResourceServer::ResUrl() const { return BaseUrl() + std::string(kResourcePrefix.substr(1)); }

void ResourceServer::SetFaults(FaultPlan faults) {
  std::lock_guard lock(impl_->faultsMutex);
  impl_->faults = std::move(faults);
}

int ResourceServer::Hits(std::string_view path) const { return impl_->stats.Hits(path); }
int ResourceServer::InFlight(std::string_view prefix) const { return impl_->stats.InFlight(prefix); }
int ResourceServer::MaxInFlight(std::string_view prefix) const { return impl_->stats.MaxInFlight(prefix); }

}  // namespace quarle::tools
