#pragma once
// The file work around a download to a part (see engine/net/body_file.h), on a bundle worker
// (see WorkerJob), so that neither hashing a part of hundreds of megabytes again nor
// flushing a finished one stalls a frame.
//
//   auto resume = PartFileJob::Resume(target, listedDigest, listedSize);
//   co_await *resume;
//   resume->ThrowIfFailed();
//   request->SetBodyFile(resume->TakeBodyFile());   // continues what an earlier attempt left
//   ... the request succeeds and the digest matches ...
//   auto promote = PartFileJob::Promote(target);
//   co_await *promote;
//   promote->ThrowIfFailed();                         // the file is in place, whole

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/jobs/worker_job.h"
#include "engine/net/body_file.h"

namespace quarle::engine {

class PartFileJob : public WorkerJob {
 public:
  // Creates the target's folder, then looks at "<target>.part": a part of the same `key`
  // holding fewer than `limit` bytes is hashed and offered for resuming; any other part is
  // removed and the download starts whole.
  static std::shared_ptr<PartFileJob> Resume(std::filesystem::path target, std::string key,
                                             std::uint64_t limit);
  // Flushes the finished part and renames it over the target; its info file goes.
  static std::shared_ptr<PartFileJob> Promote(std::filesystem::path target);

  // Once a Resume job is done: the body file for the request (offset 0 for a whole download).
  BodyFile TakeBodyFile() { return std::move(file_); }
  const std::filesystem::path& target() const { return target_; }
  // A Promote job: it puts a file in place.
  bool promotes() const { return promotes_; }

 private:
  PartFileJob(std::filesystem::path target, bool promotes) : target_(std::move(target)), promotes_(promotes) {}
  void FindPart(std::uint64_t limit);
  void MovePartIntoPlace() const;

  const std::filesystem::path target_;
  const bool promotes_;
  BodyFile file_;
};

}  // namespace quarle::engine
