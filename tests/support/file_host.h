#pragma once
// A resource host on 127.0.0.1 for tests: serves files put into it (and, when given, the
// files of a folder) and counts the requests for each path. Missing files answer 404.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/loopback_server.h"

namespace quarle::testing {

class FileHost {
 public:
  FileHost();
  explicit FileHost(std::filesystem::path root);

  // Paths may be given with or without their leading '/'.
  void Put(const std::string& path, const std::vector<std::uint8_t>& body);
  int Hits(const std::string& path);
  std::string Url(const std::string& path) const;

 private:
  static std::string Normal(const std::string& path);
  std::optional<std::filesystem::path> root_;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> hits_;
  engine::testing::LoopbackServer server_;  // last: it stops before the maps go
};

}  // namespace quarle::testing
