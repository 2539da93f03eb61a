/*
 * Puts a finished download in place, either by renaming its part file or by writing a body held in
 * memory. Both Promote overloads post a worker step that compares the digest before touching the
 * target. A mismatch ends the job without an error, so callers must compare digest() as well as
 * check for failure.
 */
#include "engine/jobs/part_file_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <stdexcept>

#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"

namespace quarle::engine {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path) {
  throw std::runtime_error(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

std::shared_ptr<PartFileJob> PartFileJob::Promote(std::filesystem::path target, std::string expected) {
  auto job = std::shared_ptr<PartFileJob>(new PartFileJob(std::move(target)));
  PartFileJob* const running = job.get();
  Post(job, [running, expected = std::move(expected)] { running->CheckAndMovePartIntoPlace(expected); });
  return job;
}

std::shared_ptr<PartFileJob> PartFileJob::Promote(std::filesystem::path target, std::string expected,
                                                  Bytes bytes) {
  // Checked before posting, so the caller gets this error directly rather than through
  // ThrowIfFailed.
  if (!bytes) throw std::invalid_argument("PartFileJob::Promote: no bytes");
  auto job = std::shared_ptr<PartFileJob>(new PartFileJob(std::move(target)));
  PartFileJob* const running = job.get();
  Post(job, [running, expected = std::move(expected), bytes = std::move(bytes)] {
    running->CheckAndWrite(expected, *bytes);
  });
  return job;
}

void PartFileJob::CheckAndWrite(const std::string& expected, const std::vector<std::uint8_t>& bytes) {
  // Removed ahead of the digest check, so a stale part goes even when the bytes are rejected.
  BodyFile::Remove(BodyFile::PartOf(target_));
  if (!expected.empty()) {
    digest_ = Md5::ToHex(Md5::Of(std::span<const std::uint8_t>(bytes)));
    // The comparison is exact text against lower-case hex, so an upper-case `expected` never
    // matches.
    if (digest_ != expected) return;
  }
  FileIO::WriteAtomic(target_, bytes);
}

void PartFileJob::CheckAndMovePartIntoPlace(const std::string& expected) {
  const std::filesystem::path part = BodyFile::PartOf(target_);
  // With an empty `expected`, digest_ stays empty too.
  if (!expected.empty()) {
    digest_ = Md5::ToHex(Md5::OfFile(part));
    if (digest_ != expected) {
      BodyFile::Remove(part);
      return;
    }
  }
  // Flushed before the rename: after a crash the target is either the old file or this one.
  const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot write", part);
  if (::fsync(fd) != 0) {
    ::close(fd);
    Fail("cannot write", part);
  }
  ::close(fd);
  if (std::rename(part.c_str(), target_.c_str()) != 0) Fail("cannot replace", target_);
  std::error_code ec;
  // The target is already in place here, so an error removing the info file is ignored instead of
  // failing the job.
  std::filesystem::remove(BodyFile::InfoOf(part), ec);
}

}  // namespace quarle::engine
