/*
 * Maps a platform to its bundle folder name; editor and Linux values reach the default and give
 * nullopt, so callers must handle an empty result.
 */
#include "assets/utility.h"

namespace quarle {

std::optional<std::string> Utility::GetPlatformForAssetBundles(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::OSXPlayer:
      return "OSX";
    case RuntimePlatform::WindowsPlayer:
      return "Windows";
    case RuntimePlatform::IPhonePlayer:
      return "iOS";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::WebGLPlayer:
      return "WebGL";
    default:
      return std::nullopt;
  }
}

}  // namespace quarle
