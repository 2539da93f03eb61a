// Internal calls of Quarle.Native.FileNative: FileUtils as hot-fix code reaches it. File system
// errors arrive as the class library's types a .NET caller of file operations catches:
// DirectoryNotFoundException for a missing source folder, IOException for any other file
// system failure, ArgumentException for folders that must not hold each other. The managed
// side refuses absent arguments before calling.
#include <mono/metadata/object.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/clr/clr_runtime.h"
#include "engine/core/assets.h"
#include "hotfix/live_object.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/file_utils.h"

namespace quarle {
namespace {

// A C++ exception must not unwind into managed frames, so whatever the body throws ends in one of
// the handlers, and noexcept ends the process if a handler itself throws. Argument conversions
// belong inside the body, where they are covered as well.
template <typename F>
auto FileCall(F&& body) noexcept -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  try {
    return body();
  } catch (const DirectoryNotFoundError& e) {
    // Handlers are tried in order, so the narrower type stays above runtime_error, which would
    // take it first if it were a base.
    RaiseCorlibException("System.IO", "DirectoryNotFoundException", e.what());
  } catch (const std::runtime_error& e) {  // filesystem_error among them
    // Takes any runtime_error, whatever its source. std::invalid_argument is a logic_error and
    // goes on to the last handler.
    RaiseCorlibException("System.IO", "IOException", e.what());
  } catch (...) {
    RaiseInManaged(std::current_exception());
  }
  // Reached after a handler has raised: the native function still has to return something, so a
  // pointer comes back as null.
  if constexpr (!std::is_void_v<Result>) return Result{};
}

// Goes through NativeCall, as FreeSpace does, so the file error mapping above does not apply.
std::int32_t AndroidAPILevel() {
  return NativeCall([] { return static_cast<std::int32_t>(FileUtils::AndroidAPILevel()); });
}

std::int64_t FreeSpace() {
  return NativeCall([] { return FileUtils::FreeSpace(); });
}

MonoArray* FileList(MonoString* dirPath, MonoBoolean recursion, MonoString* searchSuffix) {
  return FileCall([&] {
    return ManagedTexts(FileUtils::FileList(TextOf(dirPath), recursion != 0, TextOf(searchSuffix)));
  });
}

void DeleteDirectoryIfExists(MonoString* dirPath) {
  FileCall([&] { FileUtils::DeleteDirectoryIfExists(TextOf(dirPath)); });
}

// No path is checked here: a refusal has to come out of FileUtils as an exception, for which
// FileCall then picks the managed type.
void CopyAndReplaceDirectory(MonoString* srcPath, MonoString* dstPath) {
  FileCall([&] { FileUtils::CopyAndReplaceDirectory(TextOf(srcPath), TextOf(dstPath)); });
}

void CopyFiles(MonoString* filesDir, MonoString* dstPath) {
  FileCall([&] { FileUtils::CopyFiles(TextOf(filesDir), TextOf(dstPath)); });
}

void Move(MonoString* srcPath, MonoString* destPath) {
  FileCall([&] { FileUtils::Move(TextOf(srcPath), TextOf(destPath)); });
}

void DeleteFileIfExists(MonoString* filePath) {
  FileCall([&] { FileUtils::DeleteFileIfExists(TextOf(filePath)); });
}

void SaveFile(MonoArray* bytes, MonoString* dirPath, MonoString* fileName) {
  FileCall([&] {
    // The bytes are copied into native memory first, and the vector outlives the call that gets
    // its address.
    const std::vector<std::uint8_t> data = BytesOf(bytes);
    FileUtils::SaveFile(&data, TextOf(dirPath), TextOf(fileName));
  });
}

void SavePNG(std::int32_t textureId, MonoString* dirPath, MonoString* fileName) {
  FileCall([&] {
    // The lookup sits inside FileCall, so its failure passes through the same handlers as a failed
    // write.
    FileUtils::SavePNG(&LiveObject<engine::Texture2D>(textureId, "FileUtils.SavePNG's texture"),
                       TextOf(dirPath), TextOf(fileName));
  });
}

void ZipDirectory(MonoString* workDir, MonoString* source, MonoString* destFileName) {
  FileCall([&] { FileUtils::ZipDirectory(TextOf(workDir), TextOf(source), TextOf(destFileName)); });
}

}  // namespace

void RegisterFileNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.FileNative::";
  // The names must match the managed extern methods exactly, and the parameters must be kept in
  // step by hand.
  ClrRuntime::AddInternalCall(prefix + "AndroidAPILevel", &AndroidAPILevel);
  ClrRuntime::AddInternalCall(prefix + "FreeSpace", &FreeSpace);
  ClrRuntime::AddInternalCall(prefix + "FileList", &FileList);
  ClrRuntime::AddInternalCall(prefix + "DeleteDirectoryIfExists", &DeleteDirectoryIfExists);
  ClrRuntime::AddInternalCall(prefix + "CopyAndReplaceDirectory", &CopyAndReplaceDirectory);
  ClrRuntime::AddInternalCall(prefix + "CopyFiles", &CopyFiles);
  ClrRuntime::AddInternalCall(prefix + "Move", &Move);
  ClrRuntime::AddInternalCall(prefix + "DeleteFileIfExists", &DeleteFileIfExists);
  ClrRuntime::AddInternalCall(prefix + "SaveFile", &SaveFile);
  ClrRuntime::AddInternalCall(prefix + "SavePNG", &SavePNG);
  ClrRuntime::AddInternalCall(prefix + "ZipDirectory", &ZipDirectory);
}

}  // namespace quarle
