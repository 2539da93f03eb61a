#pragma once
// Where bundles load from when the version check registered no URL for them.

#include <string>

namespace quarle {

struct ResUtil {
  // Empty in release builds (every bundle then has a registered URL); otherwise
  // "file://" + the development bundle output folder + the platform folder + "/".
  static std::string GetRelativePath();
  // The development folder of the hot-fix code.
  static std::string GetLuaPath();
};

}  // namespace quarle
