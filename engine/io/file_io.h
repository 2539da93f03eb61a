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
};

}  // namespace quarle::engine
