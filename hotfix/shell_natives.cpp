// Internal calls of Quarle.Native.ShellNative: AppSetting, CLog, Log and the main-thread queue.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <memory>
#include <stdexcept>

#include "engine/clr/clr_runtime.h"
#include "engine/log/engine_log.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/hot_fix_listener.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/log.h"
#include "shell/main_thread_mgr.h"
#include "shell/mgr.h"

namespace quarle {
namespace {

// Selectors shared with AppSetting.cs.
enum IntSetting { kPlatformType = 0, kIsWebGLPlatform = 1 };
// The numbers are a contract with the managed side, so a retired one stays unused and the rest
// keep their values. GetText(1) now falls to its default case and gives null.
enum TextSetting {
  kHTTPServerURL = 0,
  // 1 was HTTPLoginURL, a field now
  kPlatformName = 2,
  kPersistentDataPath = 3,
  kStreamingAssetsPath = 4,
  kILRCodeDir = 5,
  kExportResBaseDir = 6,
  kPersistentDataURL = 7,
  kStreamingAssetsURL = 8,
  kStreamingAssetsDir = 9,
};
enum TextsSetting { kCopyAssetBundlesDirs = 0 };

// Converts a managed array to native log items, one for each element in the same order. A null
// array gives an empty list.
std::vector<LogItem> Items(MonoArray* texts) {
  std::vector<LogItem> items;
  if (texts == nullptr) return items;
  items.reserve(mono_array_length(texts));
  for (uintptr_t i = 0; i < mono_array_length(texts); ++i) {
    MonoString* text = mono_array_get(texts, MonoString*, i);
    // A null element keeps its place as a null item. Sent through TextOf it would read as empty
    // text, and the log could no longer tell the two apart.
    items.emplace_back(text != nullptr ? LogItem(TextOf(text)) : LogItem(nullptr));
  }
  return items;
}

// Kinds 0, 1 and 2 are log, warning and error; any other value goes to Sys.
void CLogWrite(std::int32_t kind, MonoArray* texts) {
  NativeCall([&] {
    const std::vector<LogItem> items = Items(texts);
    switch (kind) {
      case 0:
        return CLog::Log(items);
      case 1:
        return CLog::Warning(items);
      case 2:
        return CLog::Error(items);
      default:
        return CLog::Sys(items);
    }
  });
}


// Joins text and trace with a line break and hands them over as one message, so other output
// cannot come between them. It writes to the engine log directly, not through CLog or Log.
void WriteStackTrace(MonoString* text, MonoString* stackTrace, MonoBoolean error) {
  NativeCall([&] {
    const std::string line = TextOf(text) + "\n" + TextOf(stackTrace);
    if (error) {
      engine::EngineLog::Error(line);
    } else {
      engine::EngineLog::Info(line);
    }
  });
}

// Kinds 0 and 1 are debug and warning, and any other value is an error. The numbering differs from
// CLogWrite beyond 2: kind 3 is Sys there but an error here.
void LogWrite(std::int32_t kind, MonoArray* texts) {
  NativeCall([&] {
    const std::vector<LogItem> items = Items(texts);
    if (kind == 0) return Log::Debug(items);
    if (kind == 1) return Log::Warn(items);
    return Log::Error(items);
  });
}


// Uses the same conversion as LogWrite, so null elements reach the formatter as null items here
// too.
MonoString* LogMessagesToString(MonoArray* texts) {
  return NativeCall([&] { return ManagedText(Log::MessagesToString(Items(texts))); });
}

// Yes-or-no settings travel as 1 or 0. An unknown selector also gives 0, so the caller cannot tell
// it from a setting that is off.
std::int32_t GetInt(std::int32_t which) {
  switch (which) {
    case kPlatformType:
      return static_cast<std::int32_t>(AppSetting::PlatformType());
    case kIsWebGLPlatform:
      return AppSetting::IsWebGLPlatform() ? 1 : 0;
    default:
      return 0;
  }
}

// An unknown selector gives null, not an empty string or an error. The lambda's return type is
// spelled out because the returned strings and the nullptr would otherwise be deduced as different
// types.
MonoString* GetText(std::int32_t which) {
  return NativeCall([&]() -> MonoString* {
    switch (which) {
      case kHTTPServerURL:
        return ManagedText(AppSetting::HTTPServerURL());
      case kPlatformName:
        return ManagedText(AppSetting::PlatformName());
      case kPersistentDataPath:
        return ManagedText(AppSetting::PersistentDataPath());
      case kStreamingAssetsPath:
        return ManagedText(AppSetting::StreamingAssetsPath());
      case kILRCodeDir:
        return ManagedText(AppSetting::ILRCodeDir());
      case kExportResBaseDir:
        return ManagedText(AppSetting::ExportResBaseDir());
      case kPersistentDataURL:
        return ManagedText(AppSetting::PersistentDataURL());
      case kStreamingAssetsURL:
        return ManagedText(AppSetting::StreamingAssetsURL());
      case kStreamingAssetsDir:
        return ManagedText(AppSetting::StreamingAssetsDir());
      default:
        return nullptr;
    }
  });
}

void Init() {
  NativeCall([] { AppSetting::Init(); });
}

void SetHttpServer() {
  NativeCall([] {
    // A channel has to be selected before the server can be set; calling in the wrong order is
    // reported here by name.
    if (!AppSetting::channel) throw std::logic_error("AppSetting.SetHttpServer: no channel is selected");
    AppSetting::SetHttpServer();
  });
}

// The queue runs the action in the manager's next frame step; an error in it is logged there.
void MainThreadInvoke(MonoObject* action) {
  // Both checks run before the delegate is adapted, so a refused call takes hold of nothing. The
  // manager is tested on each call, because managed code may get here before it has been created.
  NativeCall([&] {
    if (Mgr::MainThread == nullptr) throw std::logic_error("Mgr.MainThread has not been created");
    if (action == nullptr) throw std::invalid_argument("MainThreadMgr.Invoke: no action");
    // The adapted delegate is moved into the closure, so it stays available for as long as the
    // queue keeps the closure, after this call has returned.
    Mgr::MainThread->Invoke([call = DelegateAdapters::Take<void()>(action)] {
      GuardedHotFixCall("a MainThreadMgr action", call);
    });
  });
}

// One list is served so far; any other selector gives a null array, not an empty one.
MonoArray* GetTexts(std::int32_t which) {
  return NativeCall([&]() -> MonoArray* {
    if (which == kCopyAssetBundlesDirs) return ManagedTexts(AppSetting::CopyAssetBundlesDirs);
    return nullptr;
  });
}

}  // namespace

// The names must match the managed declarations exactly. A selector or kind number is not checked
// at this point, only inside the function that receives it.
void RegisterShellNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.ShellNative::";
  ClrRuntime::AddInternalCall(prefix + "CLogWrite", &CLogWrite);
  ClrRuntime::AddInternalCall(prefix + "WriteStackTrace", &WriteStackTrace);
  ClrRuntime::AddInternalCall(prefix + "LogWrite", &LogWrite);
  ClrRuntime::AddInternalCall(prefix + "LogMessagesToString", &LogMessagesToString);
  ClrRuntime::AddInternalCall(prefix + "GetInt", &GetInt);
  ClrRuntime::AddInternalCall(prefix + "GetText", &GetText);
  ClrRuntime::AddInternalCall(prefix + "GetTexts", &GetTexts);
  ClrRuntime::AddInternalCall(prefix + "Init", &Init);
  ClrRuntime::AddInternalCall(prefix + "SetHttpServer", &SetHttpServer);
  ClrRuntime::AddInternalCall(prefix + "MainThreadInvoke", &MainThreadInvoke);
}

}  // namespace quarle
