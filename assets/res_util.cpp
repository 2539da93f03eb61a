/*
 * Computes load locations from AppSetting on each call, caching nothing; only the bundle folder is
 * turned into a URL.
 */
#include "assets/res_util.h"

#include "engine/text/url_path.h"
#include "shell/app_setting.h"

namespace quarle {

std::string ResUtil::GetRelativePath() {
  if (AppSetting::IsRelease) return {};
  return engine::UrlPath::FileUrl(AppSetting::ExportResBaseDir() + AppSetting::PlatformName() + "/");
}

std::string ResUtil::GetLuaPath() { return AppSetting::ILRCodeDir(); }

}  // namespace quarle
