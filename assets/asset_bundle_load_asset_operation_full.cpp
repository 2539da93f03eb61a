/*
 * Turns a bundle request into an asset read in two stages: the loader's per-frame Update waits for
 * the bundle and starts the read, then callers poll IsDone until the read or an error ends it.
 */
#include "assets/asset_bundle_load_asset_operation_full.h"

#include "assets/asset_bundle_manager.h"
#include "assets/stored_bundles.h"
#include "engine/log/engine_log.h"

namespace quarle {

std::shared_ptr<engine::Asset> AssetBundleLoadAssetOperationFull::GetAssetObject() {
  return m_Request != nullptr && m_Request->isDone() ? m_Request->asset() : nullptr;
}

bool AssetBundleLoadAssetOperationFull::Update() {
  // The manifest operation keeps calling this after the read began; returning here prevents a
  // second read.
  if (m_Request != nullptr) return false;
  // An error ends the operation for good: the bundle never loads, and polling it every
  // frame would only keep a dead operation in the loader's list.
  if (!m_DownloadingError.empty()) return false;
  std::shared_ptr<LoadedAssetBundle> bundle =
      AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
  if (bundle != nullptr) {
    m_Request = bundle->m_AssetBundle->LoadAssetAsync(m_AssetName, m_Type);
    return false;
  }
  // The lookup above may have just recorded a failure, which drops the operation this same frame.
  return m_DownloadingError.empty();
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
  if (m_Request != nullptr) {
    if (m_Request->isDone() && m_Request->damaged()) StoredBundles::Repair(m_AssetBundleName, m_Request->error());
    return m_Request->isDone();
  }
  if (!m_DownloadingError.empty()) {
    engine::EngineLog::Error(m_DownloadingError);
    return true;
  }
  return false;
}

float AssetBundleLoadAssetOperationFull::Progress() {
  return m_Request != nullptr ? m_Request->progress() : 0.0f;
}

bool AssetBundleLoadManifestOperation::Update() {
  // The base result is ignored: it turns false once the read starts, but this operation must stay
  // listed until the manifest is stored.
  AssetBundleLoadAssetOperationFull::Update();
  if (m_Request != nullptr && m_Request->isDone()) {
    AssetBundleManager::m_AssetBundleManifest = GetAsset<engine::AssetBundleManifest>();
    return false;
  }
  return m_DownloadingError.empty();
}

}  // namespace quarle
