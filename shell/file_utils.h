#pragma once
// File and folder operations offered to the game code: device facts, file lists, copies,
// moves, saves and ZIP archives of a folder. File system errors reach the caller as
// std::filesystem::filesystem_error (or std::runtime_error) unchanged.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarle::engine {
class Texture2D;
}

namespace quarle {

// A folder that an operation needs does not exist; what() is the folder's path.
class DirectoryNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileUtils {
 public:
  // Android "SDK_INT" of the device.
  static int AndroidAPILevel();
  // Free bytes of the file system holding the persistent data folder.
  static std::int64_t FreeSpace();

  static std::vector<std::string> FileList(const std::string& dirPath, bool recursion,
                                           const std::string& searchSuffix);
  static void DeleteDirectoryIfExists(const std::string& dirPath);
  // Two folders of which one is or holds the other throw std::invalid_argument before anything
  // is deleted: replacing the target would delete the source.
  static void CopyAndReplaceDirectory(const std::string& srcPath, const std::string& dstPath);
  // A target that is the source folder or lies inside it throws std::invalid_argument.
  static void CopyFiles(const std::string& filesDir, const std::string& dstPath);
  // A path moved onto itself stays; a folder moved into its own sub-folder or onto a folder
  // that holds it throws std::invalid_argument before anything is deleted. Across file
  // systems the source is copied beside the target, renamed over it, then deleted; a move
  // that fails leaves both the target and the source as they were.
  static void Move(const std::string& srcPath, const std::string& destPath);
  static void DeleteFileIfExists(const std::string& filePath);
  // Throws std::invalid_argument when `bytes` is null or a name is empty.
  static void SaveFile(const std::vector<std::uint8_t>* bytes, const std::string& dirPath,
                       const std::string& fileName);
  // The texture's pixels encoded as PNG and saved with SaveFile. Throws std::invalid_argument
  // when `texture` is null or a name is empty, or when the texture holds no pixels.
  static void SavePNG(const engine::Texture2D* texture, const std::string& dirPath,
                      const std::string& fileName);
  // A ZIP archive of `workDir`/`source` written as `workDir`/`destFileName` (default: the
  // source folder's name + ".zip"). Throws DirectoryNotFoundError for a missing source.
  static void ZipDirectory(const std::string& workDir, const std::string& source,
                           const std::string& destFileName);

  // Path.Combine: `b` appended to `a` with one separator.
  static std::string Combine(const std::string& a, const std::string& b);
};

}  // namespace quarle
