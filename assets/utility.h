#pragma once
// The asset-bundle platform folder of the running platform.

#include <optional>
#include <string>

namespace quarle {

enum class RuntimePlatform {
  OSXEditor,
  OSXPlayer,
  WindowsPlayer,
  WindowsEditor,
  IPhonePlayer,
  Android,
  LinuxPlayer,
  LinuxEditor,
  WebGLPlayer,
};

struct Utility {
  // The player simulates the Android edition's device, in development mode too.
  static RuntimePlatform RunningPlatform() { return RuntimePlatform::Android; }
  // "Android" on this player.
  static std::optional<std::string> GetPlatformName() {
    return GetPlatformForAssetBundles(RunningPlatform());
  }
  // "OSX", "Windows", "iOS", "Android", "WebGL" for the five players; none otherwise (the
  // editors included).
  static std::optional<std::string> GetPlatformForAssetBundles(RuntimePlatform platform);
};

}  // namespace quarle
