// Internal calls of Quarle.Native.ChannelNative: GameChannel objects and AppSetting.channel.
// A managed GameChannel owns one reference to a native descriptor (a heap-held shared_ptr
// behind an IntPtr), so hot-fix code and the framework read and write the same object: a
// name set from C# is the name the analytics and the version URL use. The references stay
// listed here until the main thread releases them: a collected wrapper's finalizer only
// queues its reference, and the next channel the hot-fix code makes releases the queue.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/clr/clr_runtime.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/app_setting.h"
#include "shell/game_channel.h"

namespace quarle {
namespace {

using Owner = std::shared_ptr<GameChannel>;

// Selectors shared with GameChannel.cs.
enum ChannelText { kName = 0, kMode = 1, kBundleIdentifier = 2, kServerUrl = 3 };

// Every reference handed to a managed wrapper and not yet released. Never destroyed: wrappers
// may outlive the native statics at exit.
std::unordered_set<Owner*>& Handed() {
  static auto* handed = new std::unordered_set<Owner*>();
  return *handed;
}

void* Own(Owner channel) {
  if (!channel) return nullptr;
  auto* owner = new Owner(std::move(channel));
  Handed().insert(owner);
  return owner;
}

GameChannel& Of(void* handle) {
  if (handle == nullptr) throw std::invalid_argument("GameChannel: the descriptor was released");
  return **static_cast<Owner*>(handle);
}

void* New() {
  return NativeCall([] { return Own(std::make_shared<GameChannel>()); });
}

// A new owner of the preset of that name, logged and refused as at start.
void* Load(MonoString* channelName) {
  return NativeCall([&] { return Own(GameChannel::LoadChannel(TextOf(channelName))); });
}

// A class-level preset property: a new descriptor, unlogged; null for no such preset.
void* Preset(MonoString* presetName) {
  return NativeCall([&]() -> void* {
    std::optional<GameChannel> preset = GameChannel::Preset(TextOf(presetName));
    return preset ? Own(std::make_shared<GameChannel>(std::move(*preset))) : nullptr;
  });
}

// A reference of a collected wrapper; one that was never handed out is left alone.
void Release(void* handle) {
  auto* owner = static_cast<Owner*>(handle);
  if (Handed().erase(owner) != 0) delete owner;
}

bool SameObject(void* handle, const Owner& channel) {
  return handle != nullptr && static_cast<Owner*>(handle)->get() == channel.get();
}

// Which selected channel the managed side last wrapped: a number that changes whenever
// AppSetting::channel names another object, whoever assigned it. Not the object's address: a
// new channel may take the freed place of the one before.
std::int64_t SelectedToken() {
  static std::weak_ptr<GameChannel> seen;
  static std::int64_t token = 0;
  const Owner& current = AppSetting::channel;
  if (seen.owner_before(current) || current.owner_before(seen)) {  // another owner: another object
    seen = current;
    ++token;
  }
  return token;
}

void* Selected() {
  return NativeCall([] { return Own(AppSetting::channel); });
}

void Select(void* handle) {
  NativeCall([&] {
    if (handle != nullptr && SameObject(handle, AppSetting::channel)) return;
    AppSetting::channel = handle != nullptr ? *static_cast<Owner*>(handle) : nullptr;
  });
}

MonoString* GetText(void* handle, std::int32_t which) {
  return NativeCall([&]() -> MonoString* {
    GameChannel& channel = Of(handle);
    switch (which) {
      case kName:
        return ManagedText(channel.name);
      case kMode:
        return ManagedText(channel.mode);
      case kBundleIdentifier:
        return channel.bundleIdentifier ? ManagedText(*channel.bundleIdentifier) : nullptr;
      case kServerUrl:
        return ManagedText(channel.serverUrl());
      default:
        throw std::invalid_argument("GameChannel: no text " + std::to_string(which));
    }
  });
}

void SetText(void* handle, std::int32_t which, MonoString* value) {
  NativeCall([&] {
    GameChannel& channel = Of(handle);
    switch (which) {
      case kName:
        channel.name = TextOf(value);
        return;
      case kMode:
        channel.mode = TextOf(value);
        return;
      case kBundleIdentifier:
        channel.bundleIdentifier = value != nullptr ? std::optional(TextOf(value)) : std::nullopt;
        return;
      case kServerUrl:
        channel.SetServerUrl(TextOf(value));  // empty: the source's default on the next read
        return;
      default:
        throw std::invalid_argument("GameChannel: no text " + std::to_string(which));
    }
  });
}

std::int32_t GetSource(void* handle) {
  return NativeCall([&] { return static_cast<std::int32_t>(Of(handle).source); });
}

void SetSource(void* handle, std::int32_t source) {
  NativeCall([&] { Of(handle).source = static_cast<GameChannel::Source>(source); });
}

// `addition` as key, value, key, value ...; null when the channel has none.
MonoArray* GetAddition(void* handle) {
  return NativeCall([&]() -> MonoArray* {
    const GameChannel& channel = Of(handle);
    if (!channel.addition) return nullptr;
    std::vector<std::string> pairs;
    for (const auto& [key, value] : *channel.addition) {
      pairs.push_back(key);
      pairs.push_back(value);
    }
    return ManagedTexts(pairs);
  });
}

void SetAddition(void* handle, MonoArray* pairs) {
  NativeCall([&] {
    GameChannel& channel = Of(handle);
    if (pairs == nullptr) {
      channel.addition.reset();
      return;
    }
    const std::vector<std::string> texts = TextsOf(pairs);
    if (texts.size() % 2 != 0) throw std::invalid_argument("GameChannel.addition: a key without its value");
    std::map<std::string, std::string> addition;
    for (std::size_t i = 0; i < texts.size(); i += 2) addition[texts[i]] = texts[i + 1];
    channel.addition = std::move(addition);
  });
}

MonoArray* GetDefineSymbols(void* handle) {
  return NativeCall([&]() -> MonoArray* {
    const GameChannel& channel = Of(handle);
    return channel.defineSymbols ? ManagedTexts(*channel.defineSymbols) : nullptr;
  });
}

void SetDefineSymbols(void* handle, MonoArray* symbols) {
  NativeCall([&] {
    GameChannel& channel = Of(handle);
    if (symbols == nullptr) {
      channel.defineSymbols.reset();
    } else {
      channel.defineSymbols = TextsOf(symbols);
    }
  });
}

MonoString* GetValue(void* handle, MonoString* key) {
  return NativeCall([&] { return ManagedText(Of(handle).GetValue(TextOf(key))); });
}

MonoString* GetCDNUrl(void* handle, MonoString* version) {
  return NativeCall([&] { return ManagedText(Of(handle).GetCDNUrl(TextOf(version))); });
}

}  // namespace

void RegisterChannelNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.ChannelNative::";
  ClrRuntime::AddInternalCall(prefix + "New", &New);
  ClrRuntime::AddInternalCall(prefix + "Load", &Load);
  ClrRuntime::AddInternalCall(prefix + "Preset", &Preset);
  ClrRuntime::AddInternalCall(prefix + "Release", &Release);
  ClrRuntime::AddInternalCall(prefix + "SelectedToken", &SelectedToken);
  ClrRuntime::AddInternalCall(prefix + "Selected", &Selected);
  ClrRuntime::AddInternalCall(prefix + "Select", &Select);
  ClrRuntime::AddInternalCall(prefix + "GetText", &GetText);
  ClrRuntime::AddInternalCall(prefix + "SetText", &SetText);
  ClrRuntime::AddInternalCall(prefix + "GetSource", &GetSource);
  ClrRuntime::AddInternalCall(prefix + "SetSource", &SetSource);
  ClrRuntime::AddInternalCall(prefix + "GetAddition", &GetAddition);
  ClrRuntime::AddInternalCall(prefix + "SetAddition", &SetAddition);
  ClrRuntime::AddInternalCall(prefix + "GetDefineSymbols", &GetDefineSymbols);
  ClrRuntime::AddInternalCall(prefix + "SetDefineSymbols", &SetDefineSymbols);
  ClrRuntime::AddInternalCall(prefix + "GetValue", &GetValue);
  ClrRuntime::AddInternalCall(prefix + "GetCDNUrl", &GetCDNUrl);
}

}  // namespace quarle
