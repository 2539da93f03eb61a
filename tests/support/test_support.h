#pragma once
// Helpers shared by the test suites.
#include <filesystem>
#include <string>

namespace quarle::testing {

// A cap of one frame's game-time step that no test frame reaches: for suites that step exact
// game time, long frames included (the player's own cap has its test).
inline constexpr float kUncappedFrameStep = 1e9f;

// A fresh, empty folder under the system temporary folder (inside a parent folder of its own),
// removed with that parent when the object dies.
class TempDir {
 public:
  TempDir() : TempDir("t") {}
  // The folder a test sees is named `leaf` ("game folder #1": a name that a URL must escape).
  explicit TempDir(const std::string& leaf);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }
  // Writes `content` to `relative` inside the folder (creating parents) and returns its path.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path parent_;
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
// The build and source folders of this build (QUARLE_BUILD_DIR / QUARLE_SOURCE_DIR override them).
std::filesystem::path BuildDir();
std::filesystem::path SourceDir();

}  // namespace quarle::testing
