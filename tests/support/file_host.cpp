/*
 * Answers GET requests from an in-memory table first and from an optional folder second, counting
 * each request on the way. Handlers run on the server's threads while the test calls Put and Hits,
 * so both maps are touched under one mutex.
 */
#include "tests/support/file_host.h"

#include <stdexcept>

#include "tests/support/test_support.h"

namespace quarle::testing {

FileHost::FileHost(std::filesystem::path root) : FileHost() { root_ = std::move(root); }

FileHost::FileHost() {
  server_.Routes().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    // Counted before the lookup, so requests that end in 404 are included.
    ++hits_[req.path];
    if (auto it = files_.find(req.path); it != files_.end()) {
      res.set_content(it->second, "application/octet-stream");
      return;
    }
    if (root_) {
      // The leading '/' is dropped because appending an absolute path would replace the root
      // instead of extending it.
      const std::filesystem::path file = *root_ / req.path.substr(1);
      if (std::filesystem::is_regular_file(file)) {
        res.set_content(ReadFile(file), "application/octet-stream");
        return;
      }
    }
    res.status = 404;
  });
  if (!server_.Start()) throw std::runtime_error("the test file host did not start");
}

std::string FileHost::Normal(const std::string& path) { return path.starts_with('/') ? path : "/" + path; }

void FileHost::Put(const std::string& path, const std::vector<std::uint8_t>& body) {
  std::lock_guard lock(mutex_);
  files_[Normal(path)] = std::string(body.begin(), body.end());
}

int FileHost::Hits(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Indexing inserts a zero for a path not requested so far, which is why this method is not
  // const.
  return hits_[Normal(path)];
}

std::string FileHost::Url(const std::string& path) const { return server_.Url(Normal(path)); }

}  // namespace quarle::testing
