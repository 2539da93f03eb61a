/*
 * Starts a file write on a worker; Post catches what WriteAtomic throws and keeps it for
 * ThrowIfFailed.
 */
#include "engine/jobs/atomic_write_job.h"

#include <stdexcept>

#include "engine/io/file_io.h"

namespace quarle::engine {

std::shared_ptr<AtomicWriteJob> AtomicWriteJob::Start(std::filesystem::path path, Bytes bytes) {
  if (!bytes) throw std::invalid_argument("AtomicWriteJob::Start: no bytes");
  auto job = std::shared_ptr<AtomicWriteJob>(new AtomicWriteJob(std::move(path), std::move(bytes)));
  // A plain pointer is enough, as the delivery closure owns the job.
  const AtomicWriteJob* const running = job.get();
  Post(job, [running] { FileIO::WriteAtomic(running->path_, *running->bytes_); });
  return job;
}

}  // namespace quarle::engine
