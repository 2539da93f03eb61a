/*
 * Reads whole files into memory and replaces files in one step. ReadBytes goes through ReadText,
 * and the byte overload of WriteAtomic views its buffer as text, so each direction has one
 * implementation. TemporaryWriter parses the temporary names that WriteAtomic composes, so the two
 * formats must change together.
 */
#include "engine/io/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quarle::engine {

std::optional<std::string> FileIO::ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  // An empty file gives an empty string, which differs from the nullopt of a file that cannot be
  // opened.
  return ss.str();
}

std::optional<std::vector<std::uint8_t>> FileIO::ReadBytes(const std::filesystem::path& path) {
  auto text = ReadText(path);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

void FileIO::WriteAtomic(const std::filesystem::path& path, std::string_view content) {
  const auto fail = [&](const char* what) {
    throw std::runtime_error(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
  };
  // A bare file name has no parent folder to create.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  // Unique within the process too: writes of one target may overlap on the workers (a stored
  // file still being written when the next update writes it again).
  static std::atomic<std::uint64_t> serial{0};
  // Staying in the target's folder keeps the rename within one filesystem, which an atomic
  // replacement needs.
  const std::string tmp = path.string() + ".tmp" + std::to_string(::getpid()) + "-" +
                          std::to_string(serial.fetch_add(1, std::memory_order_relaxed));
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot write");
  std::size_t written = 0;
  // A write may take fewer bytes than offered: if 4 of 10 are taken, the next call offers 6 from
  // offset 4. Empty content skips the loop and leaves an empty file.
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      fail("cannot write");
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    fail("cannot write");
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    fail("cannot replace");
  }
}

std::optional<long> FileIO::TemporaryWriter(std::string_view fileName) {
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // The last mark counts, so a target that itself contains ".tmp" still parses: "a.tmp.tmp412-7"
  // gives 412. A mark at 0 would leave no target name.
  const std::size_t mark = fileName.rfind(".tmp");
  if (mark == 0 || mark == std::string_view::npos) return std::nullopt;
  const std::string_view rest = fileName.substr(mark + 4);
  const std::size_t dash = rest.find('-');
  // At most 9 digits are accepted, so the value cannot overflow a long in stol.
  if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) ||
      dash > 9)
    return std::nullopt;
  return std::stol(std::string(rest.substr(0, dash)));
}

void FileIO::WriteAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& content) {
  WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

}  // namespace quarle::engine
