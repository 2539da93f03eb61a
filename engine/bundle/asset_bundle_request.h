#pragma once
// An asynchronous asset read from a bundle (AssetBundle::LoadAssetAsync). It completes in
// the frame pump after the worker has decoded the asset; `asset()` is then the asset, or
// nullptr with `error()` saying why (not in the bundle, undecodable, bundle unloaded).

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/async_operation.h"

namespace quarle::engine {

class AssetBundleRequest : public AsyncOperation {
 public:
  const std::shared_ptr<Asset>& asset() const { return asset_; }
  template <typename T>
  std::shared_ptr<T> GetAsset() const {
    return std::dynamic_pointer_cast<T>(asset_);
  }
  const std::string& error() const { return error_; }
  // The bundle lists the asset but its bytes could not be decoded: the file is damaged.
  bool damaged() const { return damaged_; }

  // Completes the read. Used by AssetBundle.
  void Finish(std::shared_ptr<Asset> asset, std::string error, bool damaged = false) {
    asset_ = std::move(asset);
    error_ = std::move(error);
    damaged_ = damaged;
    Complete();
  }

 private:
  std::shared_ptr<Asset> asset_;
  std::string error_;
  bool damaged_ = false;
};

}  // namespace quarle::engine
