// Unloading, the delayed unload and its check.

#include <algorithm>

#include "assets/asset_bundle_manager.h"
#include "assets/bundle_names.h"
#include "engine/core/time.h"
#include "shell/log.h"

namespace quarle {

void AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName, bool isForce, bool unloadArg,
                                           bool isAutoSub) {
  UnloadAssetBundleInternal(assetBundleName, isForce, unloadArg, false, isAutoSub);
  UnloadDependencies(assetBundleName, isForce, unloadArg);
}

void AssetBundleManager::UnloadAssetBundleInternal(const std::string& assetBundleName, bool isForce,
                                                   bool unloadArg, bool /*isDen*/, bool isAutoSub) {
  auto loaded = m_LoadedAssetBundles.find(assetBundleName);
  if (loaded == m_LoadedAssetBundles.end()) return;
  std::shared_ptr<LoadedAssetBundle> bundle = loaded->second;
  if (isAutoSub) --bundle->m_ReferencedCount;
  if (bundle->m_ReferencedCount >= 1 && !isForce) return;

  auto listed = std::find(loadedAssetBundles.begin(), loadedAssetBundles.end(), assetBundleName);
  if (listed != loadedAssetBundles.end()) loadedAssetBundles.erase(listed);
  if (bundle->m_AssetBundle) bundle->m_AssetBundle->Unload(unloadArg);
  m_LoadedAssetBundles.erase(assetBundleName);
  m_RemoveAssetBundles.erase(assetBundleName);
  // A bundle that leaves gives back the references it held on its own dependencies, and
  // its record goes with it: unloaded as another bundle's dependency, it would otherwise
  // keep those references for nobody, and its next load would record it a second time.
  // Each record is taken out before its dependencies are visited, so this ends.
  UnloadDependencies(assetBundleName, isForce, unloadArg);
}

void AssetBundleManager::UnloadDependencies(const std::string& assetBundleName, bool isForce,
                                            bool unloadArg) {
  auto recorded = m_Dependencies.find(assetBundleName);
  if (recorded == m_Dependencies.end()) return;
  // Taken out first: the record is forgotten even when the bundle itself stays loaded.
  const std::vector<std::string> dependencies = std::move(recorded->second);
  m_Dependencies.erase(recorded);
  for (const std::string& dependency : dependencies)
    UnloadAssetBundleInternal(dependency, isForce, unloadArg, false, true);
}

void AssetBundleManager::SubReferencedCount(const std::string& assetBundleName) {
  auto loaded = m_LoadedAssetBundles.find(BundleNames::ForUnload(assetBundleName));
  if (loaded != m_LoadedAssetBundles.end()) --loaded->second->m_ReferencedCount;
}

void AssetBundleManager::UnloadDelay(const std::string& assetBundleName, std::int32_t time,
                                     std::int32_t count) {
  std::shared_ptr<LoadedAssetBundle> bundle;
  if (auto candidate = m_RemoveAssetBundles.find(assetBundleName); candidate != m_RemoveAssetBundles.end()) {
    bundle = candidate->second;
  } else if (auto loaded = m_LoadedAssetBundles.find(assetBundleName); loaded != m_LoadedAssetBundles.end()) {
    bundle = loaded->second;
    m_RemoveAssetBundles[assetBundleName] = bundle;
  }
  if (bundle == nullptr) return;
  bundle->m_LeftTime = static_cast<float>(time);
  bundle->m_ReferencedCount -= count;
}

void AssetBundleManager::RemoveUnloadDelay(const std::string& assetBundleName) {
  m_RemoveAssetBundles.erase(assetBundleName);
}

void AssetBundleManager::DumpLoadedAssetBundles() {
  std::string names;
  for (std::size_t i = 0; i < loadedAssetBundles.size(); ++i) {
    if (i > 0) names += '|';
    names += loadedAssetBundles[i];
  }
  Log::Debug({"[MEM] dump loaded bundles [" + std::to_string(loadedAssetBundles.size()) + "]:", names});
}

void AssetBundleManager::LateUpdate() {
  // At most one check per frame; a long frame leaves its remainder for the next.
  unloadtime += engine::Time::deltaTime();
  if (unloadtime <= UnloadCheckInterval) return;
  unloadtime -= UnloadCheckInterval;
  if (m_RemoveAssetBundles.empty()) return;

  keysToUnload.clear();
  keysToUnloadRemove.clear();
  for (const auto& [name, bundle] : m_RemoveAssetBundles) {
    bundle->m_LeftTime -= UnloadCheckInterval;
    if (bundle->m_LeftTime < 1.0f && bundle->m_ReferencedCount <= 0) {
      keysToUnload.push_back(name);
    } else if (bundle->m_LeftTime < -UnloadFaultTime) {
      // Overdue while still referenced: someone forgot a reference. Either give one back
      // and wait another grace period, or stop watching the bundle.
      if (UnloadFaultSub) {
        --bundle->m_ReferencedCount;
        bundle->m_LeftTime = UnloadFaultTime;
      } else {
        keysToUnloadRemove.push_back(name);
      }
    }
  }
  for (const std::string& name : keysToUnload) {
    UnloadAssetBundle(name, false, true, false);
    m_RemoveAssetBundles.erase(name);
  }
  for (const std::string& name : keysToUnloadRemove) m_RemoveAssetBundles.erase(name);
}

}  // namespace quarle
