#include "engine/jobs/part_file_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace quarle::engine {
namespace {

constexpr std::size_t kChunk = 1 << 20;

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path) {
  throw std::runtime_error(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

std::shared_ptr<PartFileJob> PartFileJob::Resume(std::filesystem::path target, std::string key,
                                                 std::uint64_t limit) {
  auto job = std::shared_ptr<PartFileJob>(new PartFileJob(std::move(target), false));
  job->file_.path = BodyFile::PartOf(job->target_);
  job->file_.key = std::move(key);
  PartFileJob* const running = job.get();
  Post(job, [running, limit] { running->FindPart(limit); });
  return job;
}

std::shared_ptr<PartFileJob> PartFileJob::Promote(std::filesystem::path target) {
  auto job = std::shared_ptr<PartFileJob>(new PartFileJob(std::move(target), true));
  const PartFileJob* const running = job.get();
  Post(job, [running] { running->MovePartIntoPlace(); });
  return job;
}

void PartFileJob::FindPart(std::uint64_t limit) {
  if (target_.has_parent_path()) std::filesystem::create_directories(target_.parent_path());
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(file_.path, ec);
  if (ec) {
    // No part (or no readable one): a whole download, without an info file left over.
    BodyFile::Remove(file_.path);
    return;
  }
  const auto info = BodyFile::ReadInfo(file_.path);
  // A full part is not resumed either: a kill between its last byte and its rename, or a
  // body that did not match; fetching it whole costs one file and settles both.
  if (size == 0 || !info || info->key != file_.key || size >= limit) {
    BodyFile::Remove(file_.path);
    return;
  }
  std::ifstream in(file_.path, std::ios::binary);
  auto md5 = std::make_unique<Md5>();
  std::vector<char> buffer(kChunk);
  std::uint64_t left = size;
  while (left > 0 && in) {
    in.read(buffer.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(left, kChunk)));
    const auto got = static_cast<std::size_t>(in.gcount());
    md5->Update(std::string_view(buffer.data(), got));
    left -= got;
  }
  if (left > 0) {
    BodyFile::Remove(file_.path);
    return;
  }
  file_.offset = size;
  file_.md5 = std::move(md5);
  file_.validator = info->validator;
}

void PartFileJob::MovePartIntoPlace() const {
  const std::filesystem::path part = BodyFile::PartOf(target_);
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
  std::filesystem::remove(BodyFile::InfoOf(part), ec);
}

}  // namespace quarle::engine
