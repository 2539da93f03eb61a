#pragma once
// Reads one asset from a bundle once the bundle and all its dependencies are loaded. Done
// when the read is done, or when the bundle can never load (its own download failed, a
// dependency failed, or the request came before the manifest): then the error is written
// to the engine's error log and GetAsset gives nullptr.

#include <memory>
#include <string>

#include "assets/asset_bundle_load_operation.h"
#include "engine/bundle/asset_bundle_request.h"
#include "engine/bundle/asset_type.h"

namespace quarle {

class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
 public:
  AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, engine::AssetType type)
      : m_AssetBundleName(std::move(bundleName)), m_AssetName(std::move(assetName)), m_Type(type) {}

  std::shared_ptr<engine::Asset> GetAssetObject() override;
  bool Update() override;
  bool IsDone() override;
  float Progress() override;

  std::string m_AssetBundleName;
  std::string m_AssetName;
  std::string m_DownloadingError;
  engine::AssetType m_Type;
  std::shared_ptr<engine::AssetBundleRequest> m_Request;

 private:
  bool errorLogged_ = false;
};

// The manifest's own load: once its read is done, the loader's manifest is set.
class AssetBundleLoadManifestOperation final : public AssetBundleLoadAssetOperationFull {
 public:
  AssetBundleLoadManifestOperation(std::string bundleName, std::string assetName, engine::AssetType type)
      : AssetBundleLoadAssetOperationFull(std::move(bundleName), std::move(assetName), type) {}

  bool Update() override;
};

}  // namespace quarle
