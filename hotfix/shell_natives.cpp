// Internal calls of Quarle.Native.ShellNative: AppSetting, GameChannel, CLog and Log.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <memory>
#include <stdexcept>

#include "engine/clr/clr_runtime.h"
#include "engine/log/engine_log.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/log.h"

namespace quarle {
namespace {

// Selectors shared with AppSetting.cs.
enum IntSetting { kPlatformType = 0, kIsWebGLPlatform = 1, kApkState = 2, kIsRelease = 3, kServState = 4 };
// The numbers are written out because they cross to managed code as plain integers. Being
// unscoped, the enumerators compare with `which` without a cast.
enum TextSetting {
  kHTTPServerURL = 0,
  kHTTPLoginURL = 1,
  kPlatformName = 2,
  kPersistentDataPath = 3,
  kStreamingAssetsPath = 4
};

// Converts the managed strings to log items, one for one and in order. A null array counts as an
// empty one.
std::vector<LogItem> Items(MonoArray* texts) {
  std::vector<LogItem> items;
  if (texts == nullptr) return items;
  items.reserve(mono_array_length(texts));
  for (uintptr_t i = 0; i < mono_array_length(texts); ++i) {
    MonoString* text = mono_array_get(texts, MonoString*, i);
    // A null element stays a null item, since TextOf would make it "" and the two could no longer
    // be told apart: {"a", null} gives two items, the second one null.
    items.emplace_back(text != nullptr ? LogItem(TextOf(text)) : LogItem(nullptr));
  }
  return items;
}

MonoString* OrNull(const std::optional<std::string>& text) { return text ? ManagedText(*text) : nullptr; }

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
      // Kind 3 and any number without a case of its own are written as Sys, so no message is
      // dropped.
      default:
        return CLog::Sys(items);
    }
  });
}

MonoBoolean CLogIsShowLog() { return CLog::isShowLog; }
void CLogSetIsShowLog(MonoBoolean isShow) { CLog::SetIsShowLog(isShow != 0); }

void WriteStackTrace(MonoString* text, MonoString* stackTrace, MonoBoolean error) {
  NativeCall([&] {
    // Joined first so that message and trace go out in one log call. A null part counts as "", but
    // the line break between them stays.
    const std::string line = TextOf(text) + "\n" + TextOf(stackTrace);
    if (error) {
      engine::EngineLog::Error(line);
    } else {
      engine::EngineLog::Info(line);
    }
  });
}

void LogWrite(std::int32_t kind, MonoArray* texts) {
  NativeCall([&] {
    const std::vector<LogItem> items = Items(texts);
    if (kind == 0) return Log::Debug(items);
    if (kind == 1) return Log::Warn(items);
    // Kinds other than 0 and 1 count as errors. The numbering differs from CLogWrite, where errors
    // are kind 2 and the rest goes to Sys.
    return Log::Error(items);
  });
}

// The level crosses as its bare number in both directions, with no table or range check between,
// so the managed levels must use the numbers of Log::Level.
std::int32_t LogGetLevel() { return static_cast<std::int32_t>(Log::GetLevel()); }
void LogSetLevel(std::int32_t level) { Log::SetLevel(static_cast<Log::Level>(level)); }

MonoString* LogMessagesToString(MonoArray* texts) {
  return NativeCall([&] { return ManagedText(Log::MessagesToString(Items(texts))); });
}

// Flags come back as 1 or 0. An unknown selector also gives 0 and raises nothing, so the caller
// cannot tell it from a false flag.
std::int32_t GetInt(std::int32_t which) {
  switch (which) {
    case kPlatformType:
      return static_cast<std::int32_t>(AppSetting::PlatformType());
    case kIsWebGLPlatform:
      return AppSetting::IsWebGLPlatform() ? 1 : 0;
    case kApkState:
      return AppSetting::ApkState;
    case kIsRelease:
      return AppSetting::IsRelease ? 1 : 0;
    case kServState:
      return AppSetting::ServState;
    default:
      return 0;
  }
}

void SetInt(std::int32_t which, std::int32_t value) {
  // ApkState is the one integer setting managed code can change; a write to another selector is
  // ignored without an error.
  if (which == kApkState) AppSetting::ApkState = value;
}

MonoString* GetText(std::int32_t which) {
  // The result type is spelled out because the branches return both MonoString* and nullptr, from
  // which it cannot be deduced.
  return NativeCall([&]() -> MonoString* {
    switch (which) {
      case kHTTPServerURL:
        return ManagedText(AppSetting::HTTPServerURL());
      case kHTTPLoginURL:
        return ManagedText(AppSetting::HTTPLoginURL);
      case kPlatformName:
        return ManagedText(AppSetting::PlatformName());
      case kPersistentDataPath:
        return ManagedText(AppSetting::PersistentDataPath());
      case kStreamingAssetsPath:
        return ManagedText(AppSetting::StreamingAssetsPath());
      default:
        return nullptr;
    }
  });
}

void SetText(std::int32_t which, MonoString* value) {
  NativeCall([&] {
    // A null value is stored as "". Selectors other than the login URL are ignored, as in SetInt.
    if (which == kHTTPLoginURL) AppSetting::HTTPLoginURL = TextOf(value);
  });
}

// Which selected channel the managed side last copied: a number that changes whenever
// AppSetting::channel names another object, whoever assigned it. Not the object's address: a
// new channel may take the freed place of the one before.
std::int64_t SelectedChannelToken() {
  // A weak reference does not keep an old channel alive, but it does hold on to the control block,
  // so a new channel cannot show up under the same owner.
  static std::weak_ptr<GameChannel> seen;
  static std::int64_t token = 0;
  const std::shared_ptr<GameChannel>& current = AppSetting::channel;
  // Two pointers share an owner when neither orders before the other, and two empty ones count as
  // equal. Starting with no channel the token is 0; selecting A makes it 1, clearing 2, selecting
  // B 3. Changes made inside the same channel object leave it alone.
  if (seen.owner_before(current) || current.owner_before(seen)) {  // another owner: another object
    seen = current;
    ++token;
  }
  return token;
}

// Serves two requests: a null `presetName` reads the selected channel together with its token, a
// name loads that preset with token 0.
MonoArray* ChannelFields(MonoString* presetName, std::int32_t* source, std::int64_t* token) {
  return NativeCall([&]() -> MonoArray* {
    std::shared_ptr<GameChannel> channel =
        presetName == nullptr ? AppSetting::channel : GameChannel::LoadChannel(TextOf(presetName));
    *token = presetName == nullptr ? SelectedChannelToken() : 0;
    // The token is already written at this point, so the managed side also learns that the
    // selection was cleared. `source` keeps the caller's value.
    if (!channel) return nullptr;
    *source = static_cast<std::int32_t>(channel->source);
    // The order name, mode, bundle identifier, server URL is shared with SetChannel, which reads
    // the same four positions. Position 2 alone may be null, for a channel without a bundle
    // identifier.
    MonoArray* fields = mono_array_new(mono_domain_get(), mono_get_string_class(), 4);
    mono_array_setref(fields, 0, ManagedText(channel->name));
    mono_array_setref(fields, 1, ManagedText(channel->mode));
    mono_array_setref(fields, 2, OrNull(channel->bundleIdentifier));
    mono_array_setref(fields, 3, ManagedText(channel->serverUrl()));
    return fields;
  });
}

void SetChannel(MonoArray* fields, std::int32_t source) {
  NativeCall([&] {
    // A null array clears the selection.
    if (fields == nullptr) {
      AppSetting::channel.reset();
      return;
    }
    if (mono_array_length(fields) != 4) throw std::invalid_argument("AppSetting.channel: malformed channel");
    // Filled in completely before it is assigned, so an error on the way leaves the previous
    // channel selected. Being a new object, it also changes the token, even if its fields equal
    // the old ones.
    auto channel = std::make_shared<GameChannel>();
    channel->name = TextOf(mono_array_get(fields, MonoString*, 0));
    channel->mode = TextOf(mono_array_get(fields, MonoString*, 1));
    // Null leaves the identifier unset, which ChannelFields passes back as null and not as "".
    if (MonoString* bundle = mono_array_get(fields, MonoString*, 2))
      channel->bundleIdentifier = TextOf(bundle);
    channel->SetServerUrl(TextOf(mono_array_get(fields, MonoString*, 3)));
    channel->source = static_cast<GameChannel::Source>(source);
    AppSetting::channel = std::move(channel);
  });
}

}  // namespace

// The strings must match the extern methods of ShellNative, since the runtime looks functions up
// by that text; the C++ names themselves are free to change.
void RegisterShellNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.ShellNative::";
  ClrRuntime::AddInternalCall(prefix + "CLogWrite", &CLogWrite);
  ClrRuntime::AddInternalCall(prefix + "CLogIsShowLog", &CLogIsShowLog);
  ClrRuntime::AddInternalCall(prefix + "CLogSetIsShowLog", &CLogSetIsShowLog);
  ClrRuntime::AddInternalCall(prefix + "WriteStackTrace", &WriteStackTrace);
  ClrRuntime::AddInternalCall(prefix + "LogWrite", &LogWrite);
  ClrRuntime::AddInternalCall(prefix + "LogGetLevel", &LogGetLevel);
  ClrRuntime::AddInternalCall(prefix + "LogSetLevel", &LogSetLevel);
  ClrRuntime::AddInternalCall(prefix + "LogMessagesToString", &LogMessagesToString);
  ClrRuntime::AddInternalCall(prefix + "GetInt", &GetInt);
  ClrRuntime::AddInternalCall(prefix + "SetInt", &SetInt);
  ClrRuntime::AddInternalCall(prefix + "GetText", &GetText);
  ClrRuntime::AddInternalCall(prefix + "SetText", &SetText);
  ClrRuntime::AddInternalCall(prefix + "ChannelFields", &ChannelFields);
  ClrRuntime::AddInternalCall(prefix + "SetChannel", &SetChannel);
}

}  // namespace quarle
