/*
 * Serves HTTP connections, plain or over TLS, with one reader thread and a pool of workers. The
 * reader polls the listener and the connections that lack a whole head; once a head is complete or
 * too large, the connection moves to `work`. A worker parses it, reads a POST body, calls the
 * handler, and then closes the connection or puts it into `returned` and wakes the reader. The
 * unique_ptr moves along, so one thread at a time touches a connection, and dropping it gives back
 * its place in the counts. The mutex guards the queues, the counts and `stopping`.
 */
#include "tools/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "tools/serve.h"

namespace quarle::tools {
namespace {

using namespace std::chrono_literals;

// A head larger than this is no request of a client of this server.
constexpr std::size_t kMaxHead = 16 * 1024;
constexpr std::size_t kReadPiece = 16 * 1024;
// After running out of descriptors the listener waits this long before accepting again.
constexpr auto kAcceptPause = 100ms;

struct Reason {
  int status;
  const char* phrase;
};

constexpr Reason kReasons[] = {
    {200, "OK"},
    {206, "Partial Content"},
    {400, "Bad Request"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {413, "Content Too Large"},
    {416, "Range Not Satisfiable"},
    {431, "Request Header Fields Too Large"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {505, "HTTP Version Not Supported"},
};

// A status outside the table still gets a phrase: 204 gives "OK" and 418 gives "Error".
const char* ReasonPhrase(int status) {
  for (const Reason& reason : kReasons)
    if (reason.status == status) return reason.phrase;
  return status < 400 ? "OK" : "Error";
}

// The port is left out, so the connections of one host share a key in `perAddress`. Another
// address family keeps the "?".
std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "?";
  if (address.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  else if (address.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  return text;
}

// Takes the oldest entry off the calling thread's OpenSSL error queue, so it has to run on the
// thread where the call failed; 0 means the queue was empty.
std::string OpenSslError() {
  const unsigned long code = ERR_get_error();
  if (code == 0) return "unknown reason";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

}  // namespace

// One client connection; owned by the reader, a worker or a queue, one at a time.
struct Connection {
  Connection(std::unique_ptr<HttpStream> s, std::string a, std::function<void(const std::string&)> release)
      : stream(std::move(s)), address(std::move(a)), onClose(std::move(release)) {}
  // The stream goes first, so the place is given back only after it is gone. onClose leads to
  // Impl::Release, which locks the server's mutex: a connection must not be destroyed while that
  // mutex is held, or the thread would block on itself.
  ~Connection() {
    stream.reset();
    onClose(address);
  }

  std::unique_ptr<HttpStream> stream;
  std::string address;
  std::function<void(const std::string&)> onClose;
  // Bytes received and not used yet: a head in progress, a body, the next request.
  std::string buffer;
  // When the reader gives up on it: the end of the head's time once bytes have come, otherwise the
  // end of the idle time.
  ServeClock::time_point deadline;
  // Part of a head has arrived (its deadline runs).
  bool started = false;
};

// Keeps references, so the connection, the request and the options must outlive the reply.
// `close_` is copied here; a later change to keepAlive has no effect.
HttpReply::HttpReply(Connection& connection, const HttpRequest& request, const HttpServerOptions& options,
                     int stopFd)
    : connection_(connection),
      request_(request),
      options_(options),
      stopFd_(stopFd),
      close_(!request.keepAlive) {}

// Adds Content-Length and Connection itself, so `headers` must not hold them. Persistence is the
// default in HTTP/1.1, so keep-alive is spelled out for 1.0 alone. The head goes out in one write.
bool HttpReply::Head(int status, const std::vector<HttpHeader>& headers, std::uint64_t length) {
  status_ = status;
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) + "\r\n";
  for (const HttpHeader& h : headers) head += h.name + ": " + h.value + "\r\n";
  head += "Content-Length: " + std::to_string(length) + "\r\n";
  if (close_)
    head += "Connection: close\r\n";
  else if (request_.minorVersion == 0)
    head += "Connection: keep-alive\r\n";
  head += "\r\n";
  return connection_.stream->Write(head.data(), head.size(), options_.writeTimeout);
}

// An answer to HEAD reports success without sending, so a handler can run the same code as for
// GET. `bodyBytes_` then stays unchanged, as it does when a write fails.
bool HttpReply::Body(const char* data, std::size_t size) {
  if (request_.method == "HEAD") return true;
  if (!connection_.stream->Write(data, size, options_.writeTimeout)) return false;
  bodyBytes_ += size;
  return true;
}

void HttpReply::HoldUntilClosed(ServeClock::time_point deadline) {
  close_ = true;
  connection_.stream->WaitForClose(deadline);
}

bool HttpReply::Sleep(ServeClock::time_point deadline) const { return SleepUnlessStopped(stopFd_, deadline); }

// The reader, the workers and the release callback of each connection refer to this object, so the
// threads must be joined and the queues emptied before it goes; Stop does both.
struct HttpServer::Impl {
  Impl(HttpServerOptions o, Handler h) : options(std::move(o)), handler(std::move(h)) {}

  void Listen();
  void ReadLoop();
  void Accept(std::vector<std::unique_ptr<Connection>>& pending);
  // Reads what the connection has; false when it is to be closed.
  bool Receive(Connection& connection);
  void WorkLoop();
  void Serve(std::unique_ptr<Connection> connection);
  bool AskForBody(Connection& connection, const HttpRequest& request);
  bool ReadBody(Connection& connection, HttpRequest& request);
  void Release(const std::string& address);
  void Wake();

  HttpServerOptions options;
  Handler handler;
  // Null means plain HTTP.
  SSL_CTX* tls = nullptr;
  int listenFd = -1;
  int port = 0;
  // Written once when the server stops and never read: every wait watches it.
  int stopPipe[2] = {-1, -1};
  // Written when a worker hands a connection back to the reader.
  int wakePipe[2] = {-1, -1};
  std::thread reader;
  std::vector<std::thread> workers;

  // Guards `stopping`, `work`, `returned`, `perAddress` and `connections`.
  std::mutex mutex;
  std::condition_variable ready;
  bool stopping = false;
  // Connections with a whole head, waiting for a worker.
  std::deque<std::unique_ptr<Connection>> work;
  // Connections a worker finished with, waiting for their next request.
  std::vector<std::unique_ptr<Connection>> returned;
  // Open connections by client address. An entry is erased when it falls to 0, so the map does not
  // grow with every address ever seen.
  std::map<std::string, int> perAddress;
  int connections = 0;
};

void HttpServer::Impl::Listen() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
  addrinfo* found = nullptr;
  const std::string bindTo = options.bind.empty() ? "0.0.0.0" : options.bind;
  const std::string where = bindTo + ":" + std::to_string(options.port);
  const bool portOk = options.port >= 0 && options.port < 65536;
  if (!portOk || getaddrinfo(bindTo.c_str(), std::to_string(options.port).c_str(), &hints, &found) != 0)
    throw ServeError("cannot listen on " + where + " (not an address of this machine)");
  // The listener must not block, because Accept calls accept4 until it fails; a blocking socket
  // would hold the reader there.
  listenFd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int yes = 1;
  // Not SO_REUSEPORT: a second server on a port that is taken must fail to start.
  if (listenFd >= 0) setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  const bool bound = listenFd >= 0 && ::bind(listenFd, found->ai_addr, found->ai_addrlen) == 0 &&
                     ::listen(listenFd, SOMAXCONN) == 0;
  // Saved before freeaddrinfo, which may change errno.
  const int error = errno;
  freeaddrinfo(found);
  if (!bound)
    throw ServeError("cannot listen on " + where + " (" +
                     (error == EADDRNOTAVAIL ? std::string("address not local") : std::strerror(error)) +
                     ")");
  // Asks the socket for its port, since with port 0 the system picks one.
  sockaddr_storage local{};
  socklen_t size = sizeof local;
  getsockname(listenFd, reinterpret_cast<sockaddr*>(&local), &size);
  port = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                           : reinterpret_cast<sockaddr_in&>(local).sin_port);
}

// Undoes the counting done in Accept; it runs on whichever thread drops the connection.
void HttpServer::Impl::Release(const std::string& address) {
  std::lock_guard lock(mutex);
  --connections;
  if (--perAddress[address] <= 0) perAddress.erase(address);
}

// The pipe does not block. If it is full the write fails, but the bytes already in it wake the
// reader just as well, so the result can be ignored.
void HttpServer::Impl::Wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
}

void HttpServer::Impl::Accept(std::vector<std::unique_ptr<Connection>>& pending) {
  while (true) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    const int fd =
        ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // Thrown so that ReadLoop pauses: the waiting client keeps the listener readable, and
      // polling it at once would spin. Connections accepted before this stay in `pending`.
      if (errno == EMFILE || errno == ENFILE) throw std::runtime_error("out of descriptors");
      return;
    }
    const std::string address = AddressText(peer);
    std::string refusal;
    {
      // The limits are tested and the counts raised under one lock, since workers may release
      // connections meanwhile.
      std::lock_guard lock(mutex);
      if (connections >= options.maxConnections)
        refusal = std::to_string(connections) + " connections are open";
      else if (perAddress[address] >= options.connectionsPerAddress)
        refusal = std::to_string(perAddress[address]) + " connections from this address are open";
      if (refusal.empty()) {
        ++connections;
        ++perAddress[address];
      } else if (perAddress[address] == 0) {
        // Looking an address up with [] creates an entry of 0; for a refused client with nothing
        // open it is removed again.
        perAddress.erase(address);
      }
    }
    if (!refusal.empty()) {
      // A TLS client could not read a plain answer before its handshake, so it is just
      // disconnected.
      if (tls == nullptr) {
        static constexpr char kBusy[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nRetry-After: 1\r\nConnection: "
            "close\r\n\r\n";
        [[maybe_unused]] const ssize_t n = ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL);
      }
      ::close(fd);
      // Runs on the reader thread without the lock; a slow callback delays accepting and reading
      // for all connections.
      if (options.refused) options.refused(address, refusal);
      continue;
    }
    int yes = 1;
    // Head and body are separate writes; without this a small one could be held back until the
    // client acknowledges the one before.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    SSL* ssl = nullptr;
    if (tls != nullptr) {
      ssl = SSL_new(tls);
      SSL_set_fd(ssl, fd);
      // Only sets the server's role. The handshake is not awaited here, so a slow client cannot
      // stall the accept loop.
      SSL_set_accept_state(ssl);
    }
    auto connection = std::make_unique<Connection>(std::make_unique<HttpStream>(fd, ssl, stopPipe[0]),
                                                   address, [this](const std::string& a) { Release(a); });
    // The handshake and the first head share one deadline.
    connection->deadline = ServeClock::now() + options.headTimeout;
    connection->started = true;
    pending.push_back(std::move(connection));
  }
}

bool HttpServer::Impl::Receive(Connection& connection) {
  char piece[kReadPiece];
  while (true) {
    const IoResult got = connection.stream->TryRead(piece, sizeof piece);
    if (got.kind == IoResult::WouldBlock) return true;
    if (got.kind != IoResult::Data) return false;
    // The first bytes after an idle time start the head's deadline. Later bytes do not move it, so
    // a head sent in drips still has to finish in time.
    if (!connection.started) {
      connection.started = true;
      connection.deadline = ServeClock::now() + options.headTimeout;
    }
    connection.buffer.append(piece, got.bytes);
    // The head is judged once it is whole or too large; what follows it waits in the buffer.
    if (FindHeadEnd(connection.buffer) || connection.buffer.size() > kMaxHead) return true;
  }
}

void HttpServer::Impl::ReadLoop() {
  std::vector<std::unique_ptr<Connection>> pending;
  auto pauseUntil = ServeClock::time_point{};
  while (true) {
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
      for (auto& connection : returned) pending.push_back(std::move(connection));
      returned.clear();
    }
    const auto now = ServeClock::now();
    // Three fixed entries come first, so pending[i] belongs to fds[i + 3]. Accept appends to
    // `pending` alone, which puts new connections past the end of `fds`. The listener's events are
    // 0 during a pause.
    std::vector<pollfd> fds = {{stopPipe[0], POLLIN, 0},
                               {wakePipe[0], POLLIN, 0},
                               {listenFd, static_cast<short>(now >= pauseUntil ? POLLIN : 0), 0}};
    auto next = now + 1s;
    if (now < pauseUntil) next = std::min(next, pauseUntil);
    for (const auto& connection : pending) {
      fds.push_back({connection->stream->Fd(), connection->stream->WaitEvents(), 0});
      next = std::min(next, connection->deadline);
    }
    // The cast cuts off the fraction, so 1 is added: 2.7 ms become 3, and poll does not return
    // just before a deadline and spin. A deadline already past is raised to 0 below, because a
    // negative timeout would wait without end.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
    if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0))) < 0 && errno != EINTR)
      break;
    if (fds[0].revents != 0) break;
    if (fds[1].revents != 0) {
      char drain[64];
      // The pipe does not block, so this empties it and ends; many wake-ups cost one pass.
      while (::read(wakePipe[0], drain, sizeof drain) > 0) {
      }
    }
    if (fds[2].revents != 0) {
      try {
        Accept(pending);
      } catch (const std::runtime_error&) {
        pauseUntil = ServeClock::now() + kAcceptPause;
      }
    }
    const auto after = ServeClock::now();
    std::vector<std::unique_ptr<Connection>> keep;
    std::vector<std::unique_ptr<Connection>> whole;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      auto& connection = pending[i];
      const bool polled = i + 3 < fds.size() && fds[i + 3].revents != 0;
      // Connections accepted in this pass were not polled yet: a TLS client may already
      // have sent its greeting, and trying costs nothing.
      if ((polled || i + 3 >= fds.size()) && !Receive(*connection)) continue;
      // Tested before the deadline, so a head completed at the last moment is still served. One
      // that is too large goes to a worker too, which answers 431.
      if (FindHeadEnd(connection->buffer) || connection->buffer.size() > kMaxHead) {
        whole.push_back(std::move(connection));
      } else if (after >= connection->deadline) {
        // Idle past its time, or a head that never completed: closed without an answer,
        // which a client reads as a dropped connection.
        continue;
      } else {
        keep.push_back(std::move(connection));
      }
    }
    pending = std::move(keep);
    if (!whole.empty()) {
      std::lock_guard lock(mutex);
      for (auto& connection : whole) work.push_back(std::move(connection));
      ready.notify_all();
    }
  }
}

bool HttpServer::Impl::AskForBody(Connection& connection, const HttpRequest& request) {
  // A client that asks first waits for this before it sends the body (curl, for a second).
  const std::string* expect = request.Header("expect");
  // The length test makes the comparison exact: "100-continued" has 13 characters and is ignored.
  // False is returned only when the interim answer cannot be written.
  if (expect == nullptr || expect->size() != 12 || strncasecmp(expect->c_str(), "100-continue", 12) != 0)
    return true;
  static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
  return connection.stream->Write(kContinue, sizeof kContinue - 1, options.writeTimeout);
}

// Expects the head to be erased from the buffer already. Bytes after the body stay there as the
// start of the next request. False means late, cut off, malformed or too large.
bool HttpServer::Impl::ReadBody(Connection& connection, HttpRequest& request) {
  // Set once for the whole body, not renewed with each piece.
  const auto deadline = ServeClock::now() + options.headTimeout;
  char piece[kReadPiece];
  const auto more = [&]() {
    const IoResult got = connection.stream->Read(piece, sizeof piece, deadline);
    if (got.kind != IoResult::Data) return false;
    connection.buffer.append(piece, got.bytes);
    return true;
  };
  if (!request.chunked) {
    // Serve has compared the length with maxRequestBody before, which bounds the buffer here.
    while (connection.buffer.size() < request.contentLength)
      if (!more()) return false;
    request.body = connection.buffer.substr(0, request.contentLength);
    connection.buffer.erase(0, request.contentLength);
    return true;
  }
  // Chunks: a hexadecimal size line, the data and CRLF, until a chunk of size 0 and the
  // trailer lines up to a blank one. The body stays bounded by the largest accepted size.
  while (true) {
    std::size_t lineEnd;
    while ((lineEnd = connection.buffer.find("\r\n")) == std::string::npos)
      if (connection.buffer.size() > 1024 || !more()) return false;
    const std::string line = connection.buffer.substr(0, lineEnd);
    std::size_t size = 0;
    std::size_t digits = 0;
    for (; digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits])); ++digits) {
      // Tested before each multiplication, so a long run of digits stops early instead of
      // overflowing. With a limit of 100, "ff" gives 15, then 255, leaves the loop and is refused
      // by the sum below.
      if (size > options.maxRequestBody) return false;
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[digits])));
      size = size * 16 + static_cast<std::size_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    // An extension after ';' is ignored: "1a;x" reads as 1 * 16 + 10 = 26.
    if (digits == 0 || (digits < line.size() && line[digits] != ';')) return false;
    connection.buffer.erase(0, lineEnd + 2);
    if (size == 0) {
      while (true) {
        while ((lineEnd = connection.buffer.find("\r\n")) == std::string::npos)
          if (connection.buffer.size() > kMaxHead || !more()) return false;
        connection.buffer.erase(0, lineEnd + 2);
        // A line end at position 0 is the blank line that closes the trailer; the trailer lines
        // before it are dropped.
        if (lineEnd == 0) return true;
      }
    }
    if (request.body.size() + size > options.maxRequestBody) return false;
    // Waits for the data and its CRLF. The comparison then shows that the chunk ends where its
    // size said, and it needs these bytes to be there.
    while (connection.buffer.size() < size + 2)
      if (!more()) return false;
    if (connection.buffer.compare(size, 2, "\r\n") != 0) return false;
    request.body += connection.buffer.substr(0, size);
    connection.buffer.erase(0, size + 2);
  }
}

// Owns the connection, so each return without handing it on closes it. The loop serves further
// requests that are already in the buffer.
void HttpServer::Impl::Serve(std::unique_ptr<Connection> connection) {
  while (true) {
    const std::optional<HeadEnd> end = FindHeadEnd(connection->buffer);
    HttpRequest request;
    // Connections arrive here with a whole head or too many bytes, so a missing end means the head
    // is too large.
    if (!end) {
      request.refusal = 431;
      request.reason = "the request head is larger than " + std::to_string(kMaxHead) + " bytes";
      request.keepAlive = false;
    } else {
      request = ParseRequestHead(std::string_view(connection->buffer).substr(0, end->head));
      connection->buffer.erase(0, end->total);
    }
    bool unread = false;
    if (request.refusal == 0 && request.HasBody()) {
      if (request.method != "POST") {
        // Answered without reading the body, which then cannot be told from the next request.
        unread = true;
      } else if (!request.chunked && request.contentLength > options.maxRequestBody) {
        request.refusal = 413;
        request.reason =
            "the request body is larger than " + std::to_string(options.maxRequestBody) + " bytes";
        unread = true;
      } else if (!AskForBody(*connection, request) || !ReadBody(*connection, request)) {
        request.refusal = 400;
        request.reason = "the request body did not arrive whole";
        unread = true;
      }
    }
    // Must come before the reply is made, which copies keepAlive. Body bytes left unread would
    // otherwise be parsed as the next head.
    if (unread || request.refusal != 0) request.keepAlive = false;
    HttpReply reply(*connection, request, options, stopPipe[0]);
    try {
      // Refused requests come here too, so the handler has to look at `refusal` first. With
      // several workers it runs on several threads at once.
      handler(request, reply);
    } catch (const std::exception&) {
      // The server's own failure (out of memory, a file system error): the request gets a
      // 500 when nothing of its answer is out yet, and the connection ends either way.
      if (!reply.HeadSent()) reply.Head(500, {}, 0);
      return;
    }
    if (reply.Closing() || !reply.HeadSent()) return;
    {
      std::lock_guard lock(mutex);
      if (stopping) return;
    }
    // The next request is already here in full; the reader's poll would not report bytes that have
    // left the socket.
    if (FindHeadEnd(connection->buffer)) continue;
    connection->started = !connection->buffer.empty();
    connection->deadline =
        ServeClock::now() + (connection->started ? options.headTimeout : options.idleTimeout);
    {
      std::lock_guard lock(mutex);
      // Stored before Wake is called, so the reader finds it once the byte has woken it.
      returned.push_back(std::move(connection));
    }
    Wake();
    return;
  }
}

void HttpServer::Impl::WorkLoop() {
  while (true) {
    std::unique_ptr<Connection> connection;
    {
      std::unique_lock lock(mutex);
      // When the server stops, connections still in `work` are left unserved, and Stop drops them.
      ready.wait(lock, [this] { return stopping || !work.empty(); });
      if (stopping) return;
      connection = std::move(work.front());
      work.pop_front();
    }
    Serve(std::move(connection));
  }
}

HttpServer::HttpServer(HttpServerOptions options, Handler handler)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler))) {}

HttpServer::~HttpServer() { Stop(); }

// The threads start last, so a failure before them throws with nothing to join, and the pipes
// exist before a thread waits on them. What was opened by then is released by Stop.
void HttpServer::Start() {
  Impl& s = *impl_;
  // A client that goes away mid-body must only fail a write, not end the process.
  ::signal(SIGPIPE, SIG_IGN);
  if (!s.options.tlsCert.empty()) {
    s.tls = SSL_CTX_new(TLS_server_method());
    const bool usable = s.tls != nullptr &&
                        SSL_CTX_use_certificate_chain_file(s.tls, s.options.tlsCert.c_str()) == 1 &&
                        SSL_CTX_use_PrivateKey_file(s.tls, s.options.tlsKey.c_str(), SSL_FILETYPE_PEM) == 1 &&
                        SSL_CTX_check_private_key(s.tls) == 1;
    if (!usable)
      throw ServeError("the certificate " + s.options.tlsCert.string() + " and key " +
                       s.options.tlsKey.string() +
                       " cannot be used (not PEM, or not a pair: " + OpenSslError() + ")");
    SSL_CTX_set_min_proto_version(s.tls, TLS1_2_VERSION);
    // A write on a non-blocking socket may take part of the data, and its retry may pass a buffer
    // at another address; OpenSSL refuses the latter by default.
    SSL_CTX_set_mode(s.tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  }
  s.Listen();
  if (::pipe2(s.stopPipe, O_CLOEXEC) != 0 || ::pipe2(s.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw ServeError(std::string("cannot make the server's pipes: ") + std::strerror(errno));
  s.reader = std::thread([&s] { s.ReadLoop(); });
  // At least one worker runs even for a setting of 0, or whole heads would wait in `work` forever.
  for (int i = 0; i < std::max(1, s.options.workers); ++i) s.workers.emplace_back([&s] { s.WorkLoop(); });
}

// A second call returns at once, so the destructor may follow an explicit Stop. `stopping` is
// never reset, so the server cannot be started again. Not to be called from the handler, since a
// worker cannot join itself.
void HttpServer::Stop() {
  Impl& s = *impl_;
  {
    std::lock_guard lock(s.mutex);
    if (s.stopping) return;
    s.stopping = true;
  }
  s.ready.notify_all();
  if (s.stopPipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(s.stopPipe[1], &byte, 1);
  }
  // The threads use the queues and descriptors, so they are joined before those are cleared and
  // closed. No lock is held while clearing, because each dropped connection takes the mutex in
  // Release.
  if (s.reader.joinable()) s.reader.join();
  for (std::thread& worker : s.workers) worker.join();
  s.workers.clear();
  s.work.clear();
  s.returned.clear();
  for (int* pipe : {s.stopPipe, s.wakePipe})
    for (int i = 0; i < 2; ++i)
      if (pipe[i] >= 0) ::close(pipe[i]);
  if (s.listenFd >= 0) ::close(s.listenFd);
  s.listenFd = -1;
  if (s.tls != nullptr) SSL_CTX_free(s.tls);
  s.tls = nullptr;
}

// 0 until Start has bound the listener, then the port really in use.
int HttpServer::Port() const { return impl_->port; }

}  // namespace quarle::tools
