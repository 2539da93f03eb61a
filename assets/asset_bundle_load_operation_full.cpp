#include "assets/asset_bundle_load_operation_full.h"

#include "assets/asset_bundle_manager.h"
#include "engine/log/engine_log.h"

namespace quarle {

AssetBundleLoadOperationFull::AssetBundleLoadOperationFull(std::string bundleName)
    : m_AssetBundleName(std::move(bundleName)),
      www(AssetBundleManager::GetAssetBundleWWW(m_AssetBundleName)) {}

bool AssetBundleLoadOperationFull::Update() {
  bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
  return bundle == nullptr && m_DownloadingError.empty();
}

bool AssetBundleLoadOperationFull::IsDone() {
  if (bundle != nullptr) return true;
  // The error is looked at before the download: an operation made after its bundle failed
  // has no download to wait for.
  if (!m_DownloadingError.empty()) {
    engine::EngineLog::Error(m_DownloadingError);
    return true;
  }
  if (www == nullptr) return false;
  return www->isDone();
}

float AssetBundleLoadOperationFull::Progress() {
  if (bundle != nullptr) return 1.0f;
  return www != nullptr ? www->progress() : 0.0f;
}

}  // namespace quarle
