/*
 * Hashes a stored file on a worker, which fills the digest and size together; the getters throw
 * until the job is done.
 */
#include "engine/jobs/md5_file_job.h"

#include <stdexcept>

namespace quarle::engine {

std::shared_ptr<Md5FileJob> Md5FileJob::Start(std::filesystem::path path) {
  auto job = std::shared_ptr<Md5FileJob>(new Md5FileJob(std::move(path)));
  Md5FileJob* const running = job.get();
  // The raw pointer stays valid because the posted delivery holds the job until it completes.
  Post(job, [running] { running->digest_ = Md5::OfFile(running->path_, &running->size_); });
  return job;
}

std::string Md5FileJob::hex() const {
  if (!isDone()) throw std::logic_error("Md5FileJob::hex: the digest is not computed yet");
  ThrowIfFailed();
  return Md5::ToHex(digest_);
}

std::uint64_t Md5FileJob::size() const {
  if (!isDone()) throw std::logic_error("Md5FileJob::size: the file is not read yet");
  ThrowIfFailed();
  return size_;
}

}  // namespace quarle::engine
