#include "update/update_leftovers.h"

#include <unistd.h>

#include <functional>

#include "engine/io/file_io.h"
#include "engine/net/body_file.h"
#include "update/ab_res_info.h"

namespace quarle {
namespace {

namespace fs = std::filesystem;

// Removes the regular files under `folder` that `doomed` picks (by their path relative to it).
int Sweep(const fs::path& folder, const std::function<bool(const fs::path&)>& doomed) {
  int removed = 0;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  // Links are not followed: nothing outside the folder is ever looked at.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    if (!doomed(it->path().lexically_relative(folder))) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

}  // namespace

int UpdateLeftovers::SweepTemporaryFiles(const fs::path& folder) {
  const long self = static_cast<long>(::getpid());
  return Sweep(folder, [self](const fs::path& file) {
    const auto writer = engine::FileIO::TemporaryWriter(file.filename().string());
    return writer && *writer != self;
  });
}

int UpdateLeftovers::SweepParts(const fs::path& folder, const ABResInfo& list) {
  return Sweep(folder, [&](const fs::path& file) {
    return engine::BodyFile::IsPartName(file.filename().string()) &&
           list.Find(file.generic_string()) == nullptr;
  });
}

}  // namespace quarle
