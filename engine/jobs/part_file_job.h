#pragma once
// The file work around a download to a part (see engine/net/body_file.h), on a bundle worker
// (see WorkerJob): looking at what an earlier attempt left, and taking the digest of a
// finished part and putting it in place. Neither stalls a frame, and digests of several
// finished downloads are taken at once on the workers, read from the file in chunks, so a
// bundle of hundreds of megabytes is never held in memory.
//
//   auto resume = PartFileJob::Resume(target, listedDigest, listedSize);
//   co_await *resume;
//   resume->ThrowIfFailed();
//   request->SetBodyFile(resume->TakeBodyFile());   // continues what an earlier attempt left
//   ... the request succeeds ...
//   auto promote = PartFileJob::Promote(target, listedDigest);
//   co_await *promote;
//   promote->ThrowIfFailed();
//   if (promote->digest() == listedDigest) ...       // the file is in place, whole

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/jobs/worker_job.h"
#include "engine/net/body_file.h"

namespace quarle::engine {

class PartFileJob : public WorkerJob {
 public:
  // Creates the target's folder, then looks at "<target>.part": a part of the same `key`
  // holding fewer than `limit` bytes is offered for resuming; any other part is removed and
  // the download starts whole.
  static std::shared_ptr<PartFileJob> Resume(std::filesystem::path target, std::string key,
                                             std::uint64_t limit);
  // Takes the MD5 of the finished part; when it is `expected` the part is flushed and renamed
  // over the target and its info file goes, otherwise the part is removed (its bytes are not
  // of the file) and the target stays as it was. An empty `expected`: no digest is taken and
  // the part is put in place as it is.
  static std::shared_ptr<PartFileJob> Promote(std::filesystem::path target, std::string expected);

  // Once a Resume job is done: the body file for the request (offset 0 for a whole download).
  BodyFile TakeBodyFile() { return std::move(file_); }
  // Once a Promote job with an expected digest is done: the part's digest, 32 lower-case hex
  // digits.
  const std::string& digest() const { return digest_; }
  const std::filesystem::path& target() const { return target_; }
  // A Promote job: it puts a file in place.
  bool promotes() const { return promotes_; }

 private:
  PartFileJob(std::filesystem::path target, bool promotes) : target_(std::move(target)), promotes_(promotes) {}
  void FindPart(std::uint64_t limit);
  void CheckAndMovePartIntoPlace(const std::string& expected);

  const std::filesystem::path target_;
  const bool promotes_;
  BodyFile file_;
  std::string digest_;
};

}  // namespace quarle::engine
