#pragma once
// FileIO::WriteAtomic on a bundle worker (see WorkerJob): the bytes go to a temporary file
// beside the target, are flushed and renamed over it there, so neither the write nor the
// flush (tens of milliseconds on a busy disk) stalls a frame. Once the job is done the file
// is in place, whole, or the job has failed and the target is as it was.
//
//   auto job = AtomicWriteJob::Start(path, {request, &request->data()});
//   co_await *job;
//   job->ThrowIfFailed();   // WriteAtomic's error: std::runtime_error, filesystem_error
//
// Nobody may change the bytes until the job is done.

#include <filesystem>
#include <memory>

#include "engine/jobs/worker_job.h"

namespace quarle::engine {

class AtomicWriteJob : public WorkerJob {
 public:
  static std::shared_ptr<AtomicWriteJob> Start(std::filesystem::path path, Bytes bytes);

  const std::filesystem::path& path() const { return path_; }

 private:
  AtomicWriteJob(std::filesystem::path path, Bytes bytes)
      : path_(std::move(path)), bytes_(std::move(bytes)) {}

  const std::filesystem::path path_;
  const Bytes bytes_;
};

}  // namespace quarle::engine
