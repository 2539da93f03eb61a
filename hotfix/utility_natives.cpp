// Internal calls of Quarle.Native.UtilityNative: MD5Utils (digests and the DES cipher) and
// ZipUtils as hot-fix code reaches them. Their errors arrive as the class library's types a
// .NET caller of such utilities catches: ArgumentException for a key too short (and for the
// same file as input and output), ArgumentOutOfRangeException for a range past the array,
// IOException for a file that cannot be read or written, CryptographicException for data that
// does not decrypt, IOException for data that does not inflate.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_value.h"
#include "hotfix/hot_fix_tasks.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "update/md5_utils.h"
#include "update/zip_utils.h"

namespace quarle {
namespace {

struct ManagedError {
  const char* nameSpace;
  const char* name;
};
constexpr ManagedError kIOError{"System.IO", "IOException"};
constexpr ManagedError kCipherError{"System.Security.Cryptography", "CryptographicException"};

// As NativeCall, with the error types above (the managed side refuses null arrays before
// calling); `dataError` is the class of a std::runtime_error
// (data the cipher or the inflater refuses).
template <typename F>
auto UtilityCall(ManagedError dataError, F&& body) noexcept -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  try {
    return body();
  } catch (const std::filesystem::filesystem_error& e) {
    RaiseCorlibException(kIOError.nameSpace, kIOError.name, e.what());
  } catch (const std::out_of_range& e) {
    RaiseCorlibException("System", "ArgumentOutOfRangeException", e.what());
  } catch (const engine::ClrError&) {
    RaiseInManaged(std::current_exception());
  } catch (const std::runtime_error& e) {
    RaiseCorlibException(dataError.nameSpace, dataError.name, e.what());
  } catch (...) {
    RaiseInManaged(std::current_exception());
  }
  if constexpr (!std::is_void_v<Result>) return Result{};
}

MonoString* MD5FileSized(MonoString* file, std::int64_t* size) {
  return UtilityCall(kIOError, [&] {
    std::uint64_t length = 0;
    MonoString* digest = ManagedText(MD5Utils::MD5File(TextOf(file), length));
    *size = static_cast<std::int64_t>(length);
    return digest;
  });
}

MonoString* MD5File(MonoString* file) {
  return UtilityCall(kIOError, [&] { return ManagedText(MD5Utils::MD5File(TextOf(file))); });
}

MonoString* MD5ByteFile(MonoArray* data) {
  return UtilityCall(kIOError, [&] { return ManagedText(MD5Utils::MD5ByteFile(BytesOf(data))); });
}

MonoString* MD5(MonoString* source) {
  return UtilityCall(kIOError, [&] { return ManagedText(MD5Utils::MD5(TextOf(source))); });
}

// Taken inside the body, so the fetch is the child of the task the hot-fix code awaits.
CTask<engine::ClrValue> DigestMatches(std::string fileURL, std::string md5) {
  const bool same = co_await MD5Utils::MD5FileURL(std::move(fileURL), std::move(md5));
  co_return engine::ClrValue(same);
}

void* MD5FileURL(MonoString* fileURL, MonoString* md5, std::uint64_t* id) {
  return NativeCall([&] { return HotFixTasks::Hand(DigestMatches(TextOf(fileURL), TextOf(md5)), id); });
}

MonoArray* DesIv() {
  return NativeCall([] { return ManagedBytes(MD5Utils::rgbKey); });
}

MonoArray* EncryptDES(MonoArray* srcBs, std::int32_t key) {
  return UtilityCall(kCipherError, [&] { return ManagedBytes(MD5Utils().EncryptDES(BytesOf(srcBs), key)); });
}

MonoArray* DecryptDES(MonoArray* srcBs, std::int32_t key) {
  return UtilityCall(kCipherError, [&] { return ManagedBytes(MD5Utils().DecryptDES(BytesOf(srcBs), key)); });
}

void EncryptDESFile(MonoString* inFilePath, MonoString* outFilePath, std::int32_t key) {
  UtilityCall(kIOError, [&] { MD5Utils::EncryptDESFile(TextOf(inFilePath), TextOf(outFilePath), key); });
}

MonoArray* Compress(MonoArray* content) {
  return UtilityCall(kIOError, [&] { return ManagedBytes(ZipUtils::Compress(BytesOf(content))); });
}

MonoArray* Decompress(MonoArray* content, std::int32_t offset, std::int32_t count) {
  return UtilityCall(kIOError, [&] {
    if (offset < 0 || count < 0) {
      throw std::out_of_range("ZipUtils.Decompress: offset " + std::to_string(offset) + " and count " +
                              std::to_string(count) + " must not be negative");
    }
    return ManagedBytes(ZipUtils::Decompress(BytesOf(content), static_cast<std::size_t>(offset),
                                             static_cast<std::size_t>(count)));
  });
}

}  // namespace

void RegisterUtilityNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.UtilityNative::";
  ClrRuntime::AddInternalCall(prefix + "MD5FileSized", &MD5FileSized);
  ClrRuntime::AddInternalCall(prefix + "MD5File", &MD5File);
  ClrRuntime::AddInternalCall(prefix + "MD5ByteFile", &MD5ByteFile);
  ClrRuntime::AddInternalCall(prefix + "MD5", &MD5);
  ClrRuntime::AddInternalCall(prefix + "MD5FileURL", &MD5FileURL);
  ClrRuntime::AddInternalCall(prefix + "DesIv", &DesIv);
  ClrRuntime::AddInternalCall(prefix + "EncryptDES", &EncryptDES);
  ClrRuntime::AddInternalCall(prefix + "DecryptDES", &DecryptDES);
  ClrRuntime::AddInternalCall(prefix + "EncryptDESFile", &EncryptDESFile);
  ClrRuntime::AddInternalCall(prefix + "Compress", &Compress);
  ClrRuntime::AddInternalCall(prefix + "Decompress", &Decompress);
}

}  // namespace quarle
