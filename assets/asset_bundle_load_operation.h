#pragma once
// The load operations of the bundle loader. Each is also a wait condition (it keeps waiting
// until IsDone()), so a task body can `co_await *operation` or poll IsDone() each frame.
//
//   AssetBundleLoadOperation            Update() / IsDone() / Progress()
//   ├─ AssetBundleLoadAssetOperation    GetAsset<T>()
//   │   ├─ AssetBundleLoadAssetOperationFull     (asset_bundle_load_asset_operation_full.h)
//   │   │   └─ AssetBundleLoadManifestOperation
//   │   └─ AssetBundleLoadAssetOperationSimulation
//   └─ AssetBundleLoadBundleOperation   GetAssetBundle()
//       ├─ AssetBundleLoadOperationFull           (asset_bundle_load_operation_full.h)
//       └─ AssetBundleLoadOperationSimulation
//
// Update() answers whether the operation stays in the loader's in-progress list.

#include <memory>

#include "engine/core/assets.h"
#include "tasks/custom_yield_instruction.h"

namespace quarle {

class LoadedAssetBundle;

class AssetBundleLoadOperation : public CustomYieldInstruction {
 public:
  // The enumerator face, for engine routines that step operations: no current element,
  // a step answers "not done yet", reset does nothing.
  std::nullptr_t Current() const { return nullptr; }
  bool MoveNext() { return !IsDone(); }
  void Reset() {}

  bool keepWaiting() override { return !IsDone(); }

  virtual bool Update() = 0;
  virtual bool IsDone() = 0;
  virtual float Progress() = 0;
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
 public:
  // The asset read, or nullptr while not read (and for a failed load).
  virtual std::shared_ptr<engine::Asset> GetAssetObject() = 0;
  template <typename T>
  std::shared_ptr<T> GetAsset() {
    return std::dynamic_pointer_cast<T>(GetAssetObject());
  }
};

class AssetBundleLoadBundleOperation : public AssetBundleLoadOperation {
 public:
  virtual std::shared_ptr<LoadedAssetBundle> GetAssetBundle() = 0;
};

// Stand-ins that are done at once, for callers that have the object without a bundle.
class AssetBundleLoadAssetOperationSimulation final : public AssetBundleLoadAssetOperation {
 public:
  explicit AssetBundleLoadAssetOperationSimulation(std::shared_ptr<engine::Asset> simulatedObject)
      : m_SimulatedObject(std::move(simulatedObject)) {}
  std::shared_ptr<engine::Asset> GetAssetObject() override { return m_SimulatedObject; }
  bool Update() override { return false; }
  bool IsDone() override { return true; }
  float Progress() override { return 1.0f; }

  std::shared_ptr<engine::Asset> m_SimulatedObject;
};

class AssetBundleLoadOperationSimulation final : public AssetBundleLoadBundleOperation {
 public:
  explicit AssetBundleLoadOperationSimulation(std::shared_ptr<engine::Asset> simulatedObject)
      : m_SimulatedObject(std::move(simulatedObject)) {}
  std::shared_ptr<LoadedAssetBundle> GetAssetBundle() override { return nullptr; }
  bool Update() override { return false; }
  bool IsDone() override { return true; }
  float Progress() override { return 1.0f; }

  std::shared_ptr<engine::Asset> m_SimulatedObject;
};

}  // namespace quarle
