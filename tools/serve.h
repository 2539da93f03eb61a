#pragma once
// `quarle serve`: the resource host and version server a game team runs on its own machine,
// and the same server in-process for tests. It serves the files of a `quarle pack` output
// folder under "/res/" and answers "/VersionServer/Version" (GET, or POST with an empty body;
// the query is ignored) with the text of a reply file, read again on every request so a script
// may change it while the server runs. http, or https with a certificate and key.
//
//   ServeOptions options;
//   options.root = packed;                 // a `quarle pack` output folder
//   options.replyFile = reply;             // the version reply
//   ResourceServer server(std::move(options));
//   server.Start();                        // binds 127.0.0.1 on a free port
//   const std::string res = server.ResUrl();  // "http://127.0.0.1:PORT/res/", a reply's ResURL
//   ... run the client ...
//   server.Hits("/res/ui/a.brund3d");      // requests that path had
//   server.MaxInFlight("/res/");           // most resource requests in flight at one moment
//   server.Stop();
//
// Answers: a file (Content-Length always sent, HEAD without body, one byte range served as 206
// with its Content-Range, a range past the end cut at the end, an unsatisfiable one 416, several
// ranges ignored; If-Range with the file's ETag or Last-Modified); 400 for a path that tries to
// leave the folder ("..", ".", empty segments, backslashes, also percent-encoded) and for a
// head this server will not guess at (two Content-Length fields, Content-Length beside
// Transfer-Encoding, folded lines); 404 for a missing file, a folder, or a link that leads out
// of the folder; 500 when the reply file cannot be read (told to `problem` too); 405 for a
// POST under /res/ and for every method but GET, HEAD and POST, answered without waiting for
// a body. A POST without a length has an empty body.
//
// Slow clients: a connection holds a worker only while one of its requests is answered; a
// request head must arrive whole within `headTimeout`, and one client address holds at most
// `connectionsPerAddress` connections (more are answered 503 and closed).
//
// One log line per request, e.g.
//   2025-06-01T12:00:00.123Z GET /res/ui/a.brund3d 200 4096 attempt=1
//   2025-06-01T12:00:00.456Z POST /VersionServer/Version?v=1.0.2&pf=Android 503 31 attempt=2 fault=status 503
// time (UTC), method, path with query, status, body bytes really sent, the attempt number of
// that path, and the fault applied (attempt "-" for requests the server could not read).
//
// Faults file (`--faults FILE`, or ServeOptions::faults from FaultPlan::Load): one rule a line,
// '#' starts a comment, words separated by blanks:
//   PATH ATTEMPTS FAULT [VALUE]
//   PATH      a URL path without the query ("/res/ui/a.brund3d", "/VersionServer/Version"); a
//             trailing '*' makes it a prefix ("/res/*" is every resource)
//   ATTEMPTS  N, N-M, N- (N and every later one) or * (all); a path's attempts are counted
//             from 1 since the server started, over every method
//   FAULT     status CODE  answer CODE (200 to 599) with a short text body instead
//             drop BYTES   send the headers with the full Content-Length, then close the
//                          connection after BYTES body bytes (at or past the end: no fault)
//             corrupt      send the body at its full length with bytes inverted: the last byte
//                          of every KiB and the last byte of the body
//             slow RATE    send the body at RATE bytes per second
//             delay MS     wait MS milliseconds (at most 600000) before answering
//             stall BYTES  send the headers with the full Content-Length and BYTES body
//                          bytes, then nothing more until the client gives up (at most 10
//                          minutes; at or past the end: no fault)
// The first rule that matches a request applies; a request gets one fault at most. Example:
//   /res/ui/a.brund3d   1-3  status 503   # three failures, then the file
//   /res/x.brund3d      2    drop 4096
//   /res/*              *    slow 65536
//
// Thread-safe: every method may be called from any thread while the server runs.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/serve_faults.h"

namespace quarle::tools {

// The server cannot start: the message says what to fix.
class ServeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ServeOptions {
  // The folder served under /res/ (a `quarle pack` output); empty: every /res/ path is 404.
  std::filesystem::path root;
  // The version reply: a JSON object, a JSON array (package check) or the text "error".
  std::filesystem::path replyFile;
  // 0: a free port, see Port().
  int port = 0;
  std::string bind = "127.0.0.1";
  // Both given: https.
  std::filesystem::path tlsCert;
  std::filesystem::path tlsKey;
  FaultPlan faults;
  // Each log line is appended here, when given, and handed to `log`, when given.
  std::filesystem::path logFile;
  std::function<void(const std::string&)> log;
  // Each request holds one while it is answered; slow transfers run in parallel up to this
  // many.
  int workerThreads = 32;
  // Fewer than the workers, so that one client never holds them all.
  int connectionsPerAddress = 16;
  std::chrono::milliseconds headTimeout{10'000};
  // Told why an answer was 500 because of the server's own files (the reply file).
  std::function<void(const std::string&)> problem;
};

class ResourceServer {
 public:
  explicit ResourceServer(ServeOptions options);
  // Stops the server.
  ~ResourceServer();
  ResourceServer(const ResourceServer&) = delete;
  ResourceServer& operator=(const ResourceServer&) = delete;

  // Binds and starts serving; throws ServeError when the folder, the certificate, the log file
  // or the address cannot be had. A server starts once.
  void Start();
  // Cuts every connection at once, idle keep-alive ones too (a client in the middle of a body
  // sees it end early), and joins every thread.
  void Stop();

  int Port() const;
  // "http://127.0.0.1:PORT/" ("https://…" with TLS; the bound address, 127.0.0.1 for any).
  std::string BaseUrl() const;
  // BaseUrl() + "res/".
  std::string ResUrl() const;

  // Replaces the faults; attempt counts go on from where they are.
  void SetFaults(FaultPlan faults);
  // Requests seen for exactly this path, counted as attempts are.
  int Hits(std::string_view path) const;
  // `prefix` is a folder ending in '/' ("/res/") or a whole path. A request is in flight from
  // its arrival until the last byte of its answer is sent.
  int InFlight(std::string_view prefix) const;
  int MaxInFlight(std::string_view prefix) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Why the reply file cannot be served ("" when it can): missing, unreadable or too large.
std::string CheckReplyFile(const std::filesystem::path& file);

// The subcommand: `argv` holds the options after "serve" (argv[0] is the first option).
// Returns 0 after a clean stop (SIGINT, SIGTERM), 1 when the server cannot start, 2 for a usage
// error, a bad faults file or a reply file that cannot be read.
int ServeMain(int argc, char** argv);

}  // namespace quarle::tools
