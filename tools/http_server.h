#pragma once
// The HTTP/1.1 server under `quarle serve`: a listener and a reader thread that hold every
// connection while it is idle or while its request head arrives, and a pool of workers that
// hold a connection only while they answer one request. A client that sends its head slowly
// or not at all therefore holds no worker, and its head has a deadline; each client address
// may hold a bounded number of connections, fewer than there are workers.
//
//   HttpServerOptions options;                       // 127.0.0.1, a free port, plain http
//   HttpServer server(options, [](HttpRequest& req, HttpReply& reply) {
//     reply.Head(200, {{"content-type", "text/plain"}}, 2);
//     reply.Body("ok", 2);
//   });
//   server.Start();                                  // throws ServeError when it cannot
//   ... server.Port() ...
//   server.Stop();                                   // at once, whatever the clients do
//
// The handler runs on a worker thread; requests whose head is refused (HttpRequest::refusal)
// reach it too, so that it answers and logs them like any other.

#include <openssl/ssl.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/http_request.h"
#include "tools/http_stream.h"

namespace quarle::tools {

struct HttpServerOptions {
  std::string bind = "127.0.0.1";
  int port = 0;
  std::filesystem::path tlsCert;
  std::filesystem::path tlsKey;
  int workers = 32;
  // Connections one client address may hold at once, idle ones included.
  int connectionsPerAddress = 16;
  int maxConnections = 1000;
  // A request head must arrive whole within this time of its first byte (of the connection,
  // for the first request).
  std::chrono::milliseconds headTimeout{10'000};
  // An idle keep-alive connection is closed after this time.
  std::chrono::milliseconds idleTimeout{5'000};
  // A write that the client takes nothing of for this time ends the connection.
  std::chrono::milliseconds writeTimeout{10'000};
  std::size_t maxRequestBody = 1024 * 1024;
  // Told about each connection refused for its address (the address and the reason).
  std::function<void(const std::string& address, const std::string& reason)> refused;
};

struct Connection;

// The answer to one request, written by the handler on its worker thread.
class HttpReply {
 public:
  HttpReply(Connection& connection, const HttpRequest& request, const HttpServerOptions& options, int stopFd);

  // Sends the status line, `headers`, Content-Length `length` and the Connection field; a
  // HEAD request then gets no body. False when the client is gone.
  bool Head(int status, const std::vector<HttpHeader>& headers, std::uint64_t length);
  // Sends body bytes (nothing for HEAD); false when the client is gone or the server stops.
  bool Body(const char* data, std::size_t size);
  // The connection ends after this answer.
  void Close() { close_ = true; }
  // Holds the connection without sending until the client closes it, `deadline` passes or
  // the server stops.
  void HoldUntilClosed(ServeClock::time_point deadline);
  // Waits until `deadline`; false when the server stops first.
  bool Sleep(ServeClock::time_point deadline) const;

  int Status() const { return status_; }
  bool HeadSent() const { return status_ != 0; }
  bool Closing() const { return close_; }
  std::uint64_t BodyBytes() const { return bodyBytes_; }

 private:
  Connection& connection_;
  const HttpRequest& request_;
  const HttpServerOptions& options_;
  int stopFd_;
  int status_ = 0;
  bool close_ = false;
  std::uint64_t bodyBytes_ = 0;
};

class HttpServer {
 public:
  using Handler = std::function<void(HttpRequest&, HttpReply&)>;

  HttpServer(HttpServerOptions options, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Loads the certificate, binds and starts the threads; throws ServeError.
  void Start();
  // Ends every connection and joins every thread; waits for no client.
  void Stop();
  int Port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quarle::tools
