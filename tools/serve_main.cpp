// The command line of `quarle serve`.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "tools/command_usage.h"
#include "tools/serve.h"

namespace quarle::tools {
namespace {

const char* kHelp =
    "usage: quarle serve --root DIR --reply FILE [options]\n"
    "\n"
    "Serves the files of a 'quarle pack' output folder under /res/ and answers\n"
    "/VersionServer/Version (GET, or POST) with the text of the reply file, read again on\n"
    "every request; the reply file must be readable at the start. Prints one line when it\n"
    "listens,\n"
    "  quarle serve: listening on http://127.0.0.1:PORT/\n"
    "then one line per request (time, method, path, status, body bytes, attempt, fault); why\n"
    "an answer was 500 goes to stderr. Single byte ranges are served (206, 416), with\n"
    "If-Range on the file's ETag or Last-Modified. A request head must arrive within 10 s;\n"
    "one client address holds at most 16 connections. Stops on SIGINT or SIGTERM.\n"
    "\n"
    "options:\n"
    "  --root DIR        the folder served under /res/ (a reply's ResURL is http://HOST:PORT/res/)\n"
    "  --reply FILE      the version reply: a JSON object, a JSON array or the text \"error\"\n"
    "  --port N          the port (default 0: a free one)\n"
    "  --bind ADDR       the address to listen on (default 127.0.0.1)\n"
    "  --tls CERT KEY    serve https with this PEM certificate and key\n"
    "  --faults FILE     faults to apply to chosen requests (below)\n"
    "  --log FILE        also append the request lines to FILE\n"
    "  --help            show this text\n"
    "\n"
    "faults file: one rule a line, '#' starts a comment:\n"
    "  PATH ATTEMPTS FAULT [VALUE]\n"
    "  PATH      a URL path without the query; a trailing '*' makes it a prefix (/res/*)\n"
    "  ATTEMPTS  N, N-M, N- or *; each path's attempts count from 1 since the start\n"
    "  FAULT     status CODE  answer CODE (200-599) instead\n"
    "            drop BYTES   full Content-Length, then close after BYTES body bytes\n"
    "            corrupt      full length, the last byte of every KiB and of the body inverted\n"
    "            slow RATE    send the body at RATE bytes per second\n"
    "            delay MS     wait MS milliseconds (at most 600000) before answering\n"
    "            stall BYTES  full Content-Length, BYTES body bytes, then silence until the\n"
    "                         client gives up (at most 10 minutes)\n"
    "  The first matching rule applies. Example:\n"
    "    /res/ui/a.brund3d  1-3  status 503\n"
    "    /res/x.brund3d     2    drop 4096\n"
    "    /res/*             *    slow 65536\n";

int Usage(const std::string& message) { return UsageError("serve", message, kHelp); }

// A port from 0 to 65535; -1 for anything else.
int ParsePort(const std::string& text) {
  // The digit and length tests come first so that std::stoi can neither throw nor overflow: at
  // most 99999 reaches it. "70000" then fails the range, "000080" already the length.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int port = std::stoi(text);
  return port <= 65535 ? port : -1;
}

}  // namespace

int ServeMain(int argc, char** argv) {
  ServeOptions options;
  std::string faultsFile;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    const int values = arg == "--tls" ? 2 : 1;
    if (arg.rfind("--", 0) != 0) return Usage("unexpected argument '" + arg + "'");
    if (i + values >= argc) return Usage(arg + (values == 2 ? " needs two values" : " needs a value"));
    const std::string value = argv[++i];
    if (arg == "--root") {
      options.root = value;
    } else if (arg == "--reply") {
      options.replyFile = value;
    } else if (arg == "--port") {
      options.port = ParsePort(value);
      if (options.port < 0) return Usage("--port needs a number from 0 to 65535, not '" + value + "'");
    } else if (arg == "--bind") {
      options.bind = value;
    } else if (arg == "--tls") {
      options.tlsCert = value;
      options.tlsKey = argv[++i];
    } else if (arg == "--faults") {
      faultsFile = value;
    } else if (arg == "--log") {
      options.logFile = value;
    } else {
      return Usage("unknown option '" + arg + "'");
    }
  }
  if (options.root.empty() || options.replyFile.empty()) return Usage("--root and --reply are required");
  if (!faultsFile.empty()) {
    try {
      options.faults = FaultPlan::Load(faultsFile);
    } catch (const FaultError& e) {
      std::fprintf(stderr, "quarle serve: %s\n", e.what());
      return 2;
    }
  }
  if (const std::string reason = CheckReplyFile(options.replyFile); !reason.empty()) {
    std::fprintf(stderr, "quarle serve: %s\n", reason.c_str());
    return 2;
  }
  options.problem = [](const std::string& text) {
    std::fprintf(stderr, "quarle serve: %s\n", text.c_str());
    std::fflush(stderr);
  };
  // Held until the start line is out, so that it stays the first line even on a fixed port.
  static std::mutex stdoutMutex;
  std::unique_lock startLine(stdoutMutex);
  options.log = [](const std::string& line) {
    std::lock_guard lock(stdoutMutex);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
  };

  // Blocked before any server thread exists, so every thread inherits the mask and the stop
  // signals reach only the sigwait below.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  ResourceServer server(std::move(options));
  try {
    server.Start();
  } catch (const ServeError& e) {
    std::fprintf(stderr, "quarle serve: %s\n", e.what());
    return 1;
  }
  std::printf("quarle serve: listening on %s\n", server.BaseUrl().c_str());
  std::fflush(stdout);
  startLine.unlock();

  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}

}  // namespace quarle::tools
