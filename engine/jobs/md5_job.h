#pragma once
// The MD5 digest of a byte buffer, computed on a bundle worker (see WorkerJob): a body of
// megabytes costs the frame nothing.
//
//   // The request owns the body; the aliasing pointer keeps the request alive for the job.
//   auto job = Md5Job::Start({request, &request->data()});
//   co_await *job;
//   if (job->hex() == listed) ...
//
// Nobody may change the bytes until the job is done.

#include <memory>
#include <string>

#include "engine/crypto/md5.h"
#include "engine/jobs/worker_job.h"

namespace quarle::engine {

class Md5Job : public WorkerJob {
 public:
  static std::shared_ptr<Md5Job> Start(Bytes bytes);

  // Once done; a job whose digest could not be computed raises its error (ThrowIfFailed).
  const Md5::Digest& digest() const;
  // 32 lower-case hex digits.
  std::string hex() const { return Md5::ToHex(digest()); }

 private:
  explicit Md5Job(Bytes bytes) : bytes_(std::move(bytes)) {}

  const Bytes bytes_;
  Md5::Digest digest_{};
};

}  // namespace quarle::engine
