#include "shell/file_utils.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/android/android_java_class.h"
#include "engine/android/android_java_object.h"
#include "engine/bundle/png_codec.h"
#include "engine/core/application.h"
#include "engine/core/assets.h"
#include "engine/io/file_io.h"
#include "engine/log/engine_log.h"

namespace quarle {
namespace fs = std::filesystem;

int FileUtils::AndroidAPILevel() {
  return engine::AndroidJavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT");
}

std::int64_t FileUtils::FreeSpace() {
  engine::AndroidJavaObject statFs("android.os.StatFs", engine::Application::persistentDataPath());
  if (AndroidAPILevel() > 17)
    return statFs.Call<std::int64_t>("getBlockSizeLong") *
           statFs.Call<std::int64_t>("getAvailableBlocksLong");
  // Before API 18 only the 32-bit forms exist; multiply in 64 bits.
  return static_cast<std::int64_t>(statFs.Call<int>("getBlockSize")) *
         static_cast<std::int64_t>(statFs.Call<int>("getAvailableBlocks"));
}

std::string FileUtils::Combine(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (!b.empty() && b.front() == '/') return b;
  return a.back() == '/' ? a + b : a + "/" + b;
}

namespace {
// The folders a walk is inside, outermost first, as the file system resolves them. A linked
// folder that leads back to one of them is not entered again, so a loop of links ends
// instead of recursing for ever; a link to a folder elsewhere is followed.
using Walk = std::vector<fs::path>;

bool Enter(Walk& walk, const fs::path& dir) {
  std::error_code ec;
  const fs::path real = fs::canonical(dir, ec);
  if (ec || std::find(walk.begin(), walk.end(), real) != walk.end()) return false;
  walk.push_back(real);
  return true;
}

bool EndsWith(const std::string& path, const std::string& suffix) {
  return path.size() >= suffix.size() &&
         path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void ListInto(const std::string& dirPath, bool recursion, const std::string& searchSuffix, Walk& walk,
              std::vector<std::string>& files) {
  for (const auto& entry : fs::directory_iterator(dirPath)) {
    const std::string path = FileUtils::Combine(dirPath, entry.path().filename().string());
    if (entry.is_directory()) {
      if (recursion && Enter(walk, path)) {
        ListInto(path, true, searchSuffix, walk, files);
        walk.pop_back();
      }
    } else if (searchSuffix == "*" || EndsWith(path, searchSuffix)) {
      files.push_back(path);
    }
  }
}
}  // namespace

std::vector<std::string> FileUtils::FileList(const std::string& dirPath, bool recursion,
                                             const std::string& searchSuffix) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(dirPath, ec)) return files;
  Walk walk;
  Enter(walk, dirPath);
  ListInto(dirPath, recursion, searchSuffix, walk, files);
  return files;
}

void FileUtils::DeleteDirectoryIfExists(const std::string& dirPath) {
  if (fs::is_directory(dirPath)) fs::remove_all(dirPath);
}

namespace {
// The path without "." and "..", links resolved, and no trailing separator.
fs::path Resolved(const fs::path& path) {
  fs::path p = fs::weakly_canonical(fs::absolute(path)).lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

// Whether `inner` is `outer` itself or lies somewhere below it.
bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
  const fs::path in = Resolved(inner), out = Resolved(outer);
  return std::mismatch(out.begin(), out.end(), in.begin(), in.end()).first == out.end();
}

// Folder operations that delete their target or copy into it must not be given two nested
// folders: replacing one would delete the other, and copying a folder into itself never ends.
[[noreturn]] void RefuseNested(const char* operation, const std::string& a, const std::string& b) {
  throw std::invalid_argument(std::string(operation) + ": \"" + a + "\" and \"" + b +
                              "\" are the same folder or one holds the other");
}

void CopyTreeIn(const fs::path& src, const fs::path& dst, fs::copy_options files, Walk& walk) {
  fs::create_directories(dst);
  std::vector<fs::path> dirs;
  for (const auto& entry : fs::directory_iterator(src)) {
    if (entry.is_directory())
      dirs.push_back(entry.path());
    else
      fs::copy_file(entry.path(), dst / entry.path().filename(), files);
  }
  for (const auto& dir : dirs) {
    if (!Enter(walk, dir)) continue;
    CopyTreeIn(dir, dst / dir.filename(), files, walk);
    walk.pop_back();
  }
}

// Copies every file of `src` into `dst` (created when missing), then every sub-folder.
void CopyTree(const fs::path& src, const fs::path& dst, fs::copy_options files) {
  Walk walk;
  Enter(walk, src);
  CopyTreeIn(src, dst, files, walk);
}
}  // namespace

void FileUtils::CopyAndReplaceDirectory(const std::string& srcPath, const std::string& dstPath) {
  if (!fs::is_directory(srcPath)) throw DirectoryNotFoundError(srcPath);
  if (IsSameOrInside(dstPath, srcPath) || IsSameOrInside(srcPath, dstPath))
    RefuseNested("CopyAndReplaceDirectory", srcPath, dstPath);
  DeleteDirectoryIfExists(dstPath);
  // A file already there is an error, as with a plain copy.
  CopyTree(srcPath, dstPath, fs::copy_options::none);
}

void FileUtils::CopyFiles(const std::string& filesDir, const std::string& dstPath) {
  if (!fs::is_directory(filesDir)) {
    engine::EngineLog::Error("Directory not found: " + filesDir);
    return;
  }
  if (IsSameOrInside(dstPath, filesDir)) RefuseNested("CopyFiles", filesDir, dstPath);
  CopyTree(filesDir, dstPath, fs::copy_options::overwrite_existing);
}

namespace {
// A free name beside `path`, on its file system, for a staged copy or a displaced target.
fs::path Beside(const fs::path& path, const char* what) {
  static int serial = 0;  // main thread only
  const fs::path base = path.has_filename() ? path : path.parent_path();
  std::string name = ".";
  name.append(base.filename().string()).append(".").append(what);
  name.append("-").append(std::to_string(getpid())).append("-").append(std::to_string(++serial));
  return base.parent_path() / name;
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

// Moves `src` to `dest`, replacing a file there, or a folder when `folder`. A rename replaces
// a file in one step. Across file systems (where rename cannot work) the source is first
// copied beside the target and renamed over it, and the source goes only then. A folder
// target is moved aside, not deleted, until the new one is in place. Whatever fails, the
// target keeps its old content and the source stays.
void MoveReplacing(const fs::path& src, const fs::path& dest, bool folder) {
  std::error_code ec;
  fs::rename(src, dest, ec);
  if (!ec) return;
  const bool occupied = folder && fs::is_directory(dest) &&
                        (ec == std::errc::directory_not_empty || ec == std::errc::file_exists);
  if (ec != std::errc::cross_device_link && !occupied) throw fs::filesystem_error("rename", src, dest, ec);

  fs::path staged;
  if (ec == std::errc::cross_device_link) {
    staged = Beside(dest, "moving");
    try {
      if (folder)
        CopyTree(src, staged, fs::copy_options::none);
      else
        fs::copy_file(src, staged);
    } catch (...) {
      RemoveQuietly(staged);
      throw;
    }
  }
  fs::path displaced;
  if (folder && fs::is_directory(dest)) {
    displaced = Beside(dest, "replaced");
    fs::rename(dest, displaced, ec);
    if (ec) {
      RemoveQuietly(staged);
      throw fs::filesystem_error("rename", dest, displaced, ec);
    }
  }
  const fs::path& from = staged.empty() ? src : staged;
  fs::rename(from, dest, ec);
  if (ec) {
    if (!displaced.empty()) fs::rename(displaced, dest);
    RemoveQuietly(staged);
    throw fs::filesystem_error("rename", src, dest, ec);
  }
  if (!displaced.empty()) fs::remove_all(displaced);
  if (!staged.empty()) fs::remove_all(src);
}
}  // namespace

void FileUtils::Move(const std::string& srcPath, const std::string& destPath) {
  std::error_code ec;
  // Moving a path onto itself leaves it where it is; deleting the target first would delete it.
  if (fs::equivalent(srcPath, destPath, ec)) return;
  if (fs::is_regular_file(srcPath)) {
    MoveReplacing(srcPath, destPath, false);
  } else if (fs::is_directory(srcPath)) {
    if (IsSameOrInside(destPath, srcPath) || IsSameOrInside(srcPath, destPath))
      RefuseNested("Move", srcPath, destPath);
    MoveReplacing(srcPath, destPath, true);
  }
}

void FileUtils::DeleteFileIfExists(const std::string& filePath) {
  if (fs::is_regular_file(filePath)) fs::remove(filePath);
}

void FileUtils::SaveFile(const std::vector<std::uint8_t>* bytes, const std::string& dirPath,
                         const std::string& fileName) {
  if (bytes == nullptr) throw std::invalid_argument("bytes");
  if (dirPath.empty()) throw std::invalid_argument("dirPath");
  if (fileName.empty()) throw std::invalid_argument("fileName");
  if (!fs::is_directory(dirPath)) throw DirectoryNotFoundError(dirPath);
  engine::FileIO::WriteAtomic(Combine(dirPath, fileName), *bytes);
}

void FileUtils::SavePNG(const engine::Texture2D* texture, const std::string& dirPath,
                        const std::string& fileName) {
  if (texture == nullptr) throw std::invalid_argument("texture");
  if (dirPath.empty()) throw std::invalid_argument("dirPath");
  if (fileName.empty()) throw std::invalid_argument("fileName");
  const auto pixels =
      static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4;
  if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != pixels)
    throw std::invalid_argument("texture '" + texture->name() + "' holds no readable pixels");
  const std::vector<std::uint8_t> png =
      engine::PngCodec::Encode({texture->width, texture->height, texture->rgba});
  SaveFile(&png, dirPath, fileName);
}

void FileUtils::ZipDirectory(const std::string& workDir, const std::string& source,
                             const std::string& destFileName) {
  const std::string sourceDir = Combine(workDir, source);
  if (!fs::is_directory(sourceDir)) throw DirectoryNotFoundError(sourceDir);
  std::string name = destFileName;
  if (name.empty()) {
    std::string trimmed = source;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    name = fs::path(trimmed).filename().string() + ".zip";
  }
  const std::string archivePath = Combine(workDir, name);

  // Entries in a stable order, so the same folder gives the same archive listing.
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(sourceDir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  // Build beside the target and rename, so a failure never leaves half an archive.
  const std::string tmpPath = archivePath + ".tmp";
  int err = 0;
  zip_t* archive = zip_open(tmpPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (archive == nullptr) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    const std::string msg = std::string("cannot create ") + archivePath + ": " + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw std::runtime_error(msg);
  }
  for (const auto& file : files) {
    const std::string entryName = file.lexically_relative(sourceDir).generic_string();
    zip_source_t* src = zip_source_file(archive, file.c_str(), 0, -1);
    if (src == nullptr ||
        zip_file_add(archive, entryName.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      if (src != nullptr) zip_source_free(src);
      const std::string msg = std::string("cannot add ") + file.string() + ": " + zip_strerror(archive);
      zip_discard(archive);
      fs::remove(tmpPath);
      throw std::runtime_error(msg);
    }
  }
  if (zip_close(archive) != 0) {
    const std::string msg = std::string("cannot write ") + archivePath + ": " + zip_strerror(archive);
    zip_discard(archive);
    fs::remove(tmpPath);
    throw std::runtime_error(msg);
  }
  if (files.empty()) {
    // libzip writes nothing for an empty archive; write the empty end-of-directory record.
    static const unsigned char kEmptyZip[22] = {0x50, 0x4b, 0x05, 0x06};
    std::ofstream(tmpPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(kEmptyZip), sizeof kEmptyZip);
  }
  fs::rename(tmpPath, archivePath);
}

}  // namespace quarle
