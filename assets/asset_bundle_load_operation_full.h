#pragma once
// Waits for a whole bundle (and its dependencies) without reading an asset. The in-flight
// download is taken from the loader when the operation is made.

#include <memory>
#include <string>

#include "assets/asset_bundle_load_operation.h"
#include "engine/bundle/asset_bundle_web_request.h"

namespace quarle {

class AssetBundleLoadOperationFull final : public AssetBundleLoadBundleOperation {
 public:
  explicit AssetBundleLoadOperationFull(std::string bundleName);

  std::shared_ptr<LoadedAssetBundle> GetAssetBundle() override { return bundle; }
  bool Update() override;
  bool IsDone() override;
  float Progress() override;

  std::string m_AssetBundleName;
  std::string m_DownloadingError;
  std::shared_ptr<engine::AssetBundleWebRequest> www;
  std::shared_ptr<LoadedAssetBundle> bundle;
};

}  // namespace quarle
