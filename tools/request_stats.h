#pragma once
// What a server has seen per path: how many requests each path had (its attempt counter) and
// how many requests were in flight at once under each folder. Thread-safe: every server
// worker thread reports here.
//
//   RequestStats stats;
//   const int attempt = stats.Begin("/res/ui/a.brund3d");  // 1 for the first request
//   ... send the answer ...
//   stats.End("/res/ui/a.brund3d");
//   stats.MaxInFlight("/res/");  // the most requests under /res/ in flight at one moment

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace quarle::tools {

class RequestStats {
 public:
  // Counts a request for `path` and returns its attempt number (1 for the first). The request
  // is in flight for the path and for every folder above it until End.
  int Begin(std::string_view path);
  void End(std::string_view path);

  // Requests seen for exactly this path (the query is not part of it).
  int Hits(std::string_view path) const;
  // `prefix` is a folder ending in '/' ("/res/", "/res/ui/") or a whole path.
  int InFlight(std::string_view prefix) const;
  int MaxInFlight(std::string_view prefix) const;

 private:
  struct Load {
    int now = 0;
    int most = 0;
  };
  template <typename Visit>
  static void ForEachPrefix(std::string_view path, Visit visit);

  mutable std::mutex mutex_;
  std::map<std::string, int, std::less<>> hits_;
  std::map<std::string, Load, std::less<>> load_;
};

}  // namespace quarle::tools
