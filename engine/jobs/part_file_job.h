#pragma once
// A finished download to a part (see engine/net/body_file.h) put in place on a bundle worker
// (see WorkerJob): its digest is taken from the file in chunks, so a bundle of hundreds of
// megabytes is never held in memory, the part is flushed and renamed over its target, and
// none of it stalls a frame; several finished downloads are hashed at once on the workers.
//
//   request->SetBodyFile({BodyFile::PartOf(target), listedDigest, listedSize});
//   ... the request succeeds ...
//   auto promote = request->bodyInFile()
//                      ? PartFileJob::Promote(target, listedDigest)
//                      : PartFileJob::Promote(target, listedDigest, {request, &request->data()});
//   co_await *promote;
//   promote->ThrowIfFailed();
//   if (promote->digest() == listedDigest) ...       // the file is in place, whole

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/jobs/worker_job.h"
#include "engine/net/body_file.h"

namespace quarle::engine {

class PartFileJob : public WorkerJob {
 public:
  // Takes the MD5 of the finished part; when it is `expected` the part is flushed and renamed
  // over the target and its info file goes, otherwise the part is removed (its bytes are not
  // of the file) and the target stays as it was. An empty `expected`: no digest is taken and
  // the part is put in place as it is.
  static std::shared_ptr<PartFileJob> Promote(std::filesystem::path target, std::string expected);
  // The same for a small body that stayed in memory: its digest is taken from `bytes`, which
  // are then written to the target atomically (FileIO::WriteAtomic); a part left beside the
  // target goes either way. Nobody may change the bytes until the job is done.
  static std::shared_ptr<PartFileJob> Promote(std::filesystem::path target, std::string expected,
                                              Bytes bytes);

  // Once a Promote job with an expected digest is done: the part's digest, 32 lower-case hex
  // digits.
  const std::string& digest() const { return digest_; }
  const std::filesystem::path& target() const { return target_; }

 private:
  explicit PartFileJob(std::filesystem::path target) : target_(std::move(target)) {}
  void CheckAndMovePartIntoPlace(const std::string& expected);
  void CheckAndWrite(const std::string& expected, const std::vector<std::uint8_t>& bytes);

  const std::filesystem::path target_;
  std::string digest_;
};

}  // namespace quarle::engine
