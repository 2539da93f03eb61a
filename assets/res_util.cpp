/*
 * Builds its paths from AppSetting on each call, so a change to IsRelease takes effect at once.
 */
#include "assets/res_util.h"

#include "shell/app_setting.h"

namespace quarle {

std::string ResUtil::GetRelativePath() {
  if (AppSetting::IsRelease) return {};
  return "file://" + AppSetting::ExportResBaseDir() + AppSetting::PlatformName() + "/";
}

std::string ResUtil::GetLuaPath() { return AppSetting::ILRCodeDir(); }

}  // namespace quarle
