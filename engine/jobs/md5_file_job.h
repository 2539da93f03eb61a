#pragma once
// The MD5 digest and the size of a stored file, read in pieces on a bundle worker (see
// WorkerJob): checking a bundle of hundreds of megabytes costs the frame nothing and memory
// no more than one piece.
//
//   auto job = Md5FileJob::Start(path);
//   co_await *job;
//   if (!job->failed() && job->hex() == listed) ...   // failed: missing or unreadable

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/crypto/md5.h"
#include "engine/jobs/worker_job.h"

namespace quarle::engine {

class Md5FileJob : public WorkerJob {
 public:
  static std::shared_ptr<Md5FileJob> Start(std::filesystem::path path);

  // Once done; a file that could not be read raises its error (ThrowIfFailed).
  std::string hex() const;
  std::uint64_t size() const;

 private:
  explicit Md5FileJob(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path path_;
  Md5::Digest digest_{};
  std::uint64_t size_ = 0;
};

}  // namespace quarle::engine
