/*
 * Holds an answer's bytes either as a string or as an open file descriptor, and copies out pieces
 * of either through Read. `fd_` tells the two apart: it stays -1 for text, and the destructor
 * closes it otherwise.
 */
#include "tools/response_body.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstring>

namespace quarle::tools {

std::shared_ptr<ResponseBody> ResponseBody::FromText(std::string text) {
  std::shared_ptr<ResponseBody> body(new ResponseBody());
  body->size_ = text.size();
  body->text_ = std::move(text);
  return body;
}

std::shared_ptr<ResponseBody> ResponseBody::OpenFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return nullptr;
  std::shared_ptr<ResponseBody> body(new ResponseBody());
  body->fd_ = fd;
  struct stat info {};
  // The open descriptor is examined, not the path, so size and validators belong to the file that
  // Read uses. The early return closes it through the destructor.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  body->size_ = static_cast<std::size_t>(info.st_size);
  char text[64];
  // In hex, 4096 bytes modified at 255 s and 16 ns give "1000-ff.10", quotes included.
  std::snprintf(text, sizeof text, "\"%llx-%llx.%lx\"", static_cast<unsigned long long>(info.st_size),
                static_cast<unsigned long long>(info.st_mtim.tv_sec), static_cast<long>(info.st_mtim.tv_nsec));
  body->etag_ = text;
  std::tm utc{};
  gmtime_r(&info.st_mtim.tv_sec, &utc);
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  body->lastModified_ = text;
  return body;
}

ResponseBody::~ResponseBody() {
  if (fd_ >= 0) ::close(fd_);
}

bool ResponseBody::Read(std::size_t offset, std::size_t length, char* out) const {
  // Subtracting keeps the test right where `offset + length` would wrap around.
  if (offset > size_ || length > size_ - offset) return false;
  if (fd_ < 0) {
    std::memcpy(out, text_.data() + offset, length);
    return true;
  }
  while (length > 0) {
    // pread may return fewer bytes than asked, hence the loop.
    const ssize_t n = ::pread(fd_, out, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // The file shrank while it was being sent: the answer cannot be completed.
    if (n <= 0) return false;
    out += n;
    offset += static_cast<std::size_t>(n);
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace quarle::tools
