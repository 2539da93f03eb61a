#pragma once
// The asynchronous load of a whole bundle.

#include <memory>
#include <string>

#include "engine/core/async_operation.h"

namespace quarle::engine {

class AssetBundle;

// An asynchronous bundle load from a file or from memory. It completes in the frame pump;
// `assetBundle()` is then the loaded bundle, or nullptr with `error()` (unreadable file, not
// a valid bundle, a bundle of that name already loaded).
class AssetBundleCreateRequest : public AsyncOperation {
 public:
  const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
  const std::string& error() const { return error_; }

  void Finish(std::shared_ptr<AssetBundle> bundle, std::string error) {
    bundle_ = std::move(bundle);
    error_ = std::move(error);
    Complete();
  }

 private:
  std::shared_ptr<AssetBundle> bundle_;
  std::string error_;
};

}  // namespace quarle::engine
