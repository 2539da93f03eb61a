/*
 * Hashes a buffer on a worker, which stores the result in the job for digest() to hand out.
 */
#include "engine/jobs/md5_job.h"

#include <span>
#include <stdexcept>

namespace quarle::engine {

std::shared_ptr<Md5Job> Md5Job::Start(Bytes bytes) {
  if (!bytes) throw std::invalid_argument("Md5Job::Start: no bytes");
  auto job = std::shared_ptr<Md5Job>(new Md5Job(std::move(bytes)));
  Md5Job* const running = job.get();
  Post(job, [running] { running->digest_ = Md5::Of(std::span<const std::uint8_t>(*running->bytes_)); });
  return job;
}

const Md5::Digest& Md5Job::digest() const {
  // Before completion the worker may still be writing digest_, so reading it would race.
  if (!isDone()) throw std::logic_error("Md5Job::digest: the digest is not computed yet");
  ThrowIfFailed();
  return digest_;
}

}  // namespace quarle::engine
