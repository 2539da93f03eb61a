#pragma once
// Whole-file reads and atomic writes: a write goes to a temporary file beside the target,
// is flushed, then renamed over it, so a reader never sees half a file and a crash never
// leaves a truncated one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarle::engine {

struct FileIO {
  // The whole file, or nothing when it cannot be read.
  static std::optional<std::string> ReadText(const std::filesystem::path& path);
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);
  // Creates missing parent folders. Throws std::runtime_error with the path and the reason.
  // Thread-safe: the player's workers store files with it too.
  static void WriteAtomic(const std::filesystem::path& path, std::string_view content);
  static void WriteAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& content);
  // A write's temporary file is named "<target>.tmp<pid>-<n>": for such a name, the process
  // id of its writer; nothing for any other name. A kill in the middle of a write leaves one,
  // which whoever owns the folder may remove at the next start.
  static std::optional<long> TemporaryWriter(std::string_view fileName);
};

}  // namespace quarle::engine
