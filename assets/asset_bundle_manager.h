#pragma once
// The bundle loader: one per process, all of its state class-level. It downloads bundles by
// the URL the version check registered (or the base URL + name), loads their dependencies
// with them, counts references per bundle, and unloads bundles at once or after a delay.
// The component of the same class on the persistent object "AssetBundleManager" gives it
// its two per-frame steps: Update finishes downloads and advances the load operations,
// LateUpdate runs the delayed-unload check every UnloadCheckInterval seconds.
//
// Bundle names are used as given; the asset front passes lower-case names ending in
// ".brund3d". The manifest's own bundle is named after the platform folder ("Android").
//
// A failed bundle stays failed for the process: its error record is never cleared, later
// requests for it are not downloaded again and end at once with that error.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/asset_bundle_load_asset_operation_full.h"
#include "assets/asset_bundle_load_operation.h"
#include "assets/loaded_asset_bundle.h"
#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/asset_bundle_web_request.h"
#include "engine/core/component.h"

namespace quarle {

enum class LogMode : std::int32_t { All = 0, JustErrors = 1 };

class AssetBundleManager : public engine::ComponentOf<AssetBundleManager> {
 public:
  static inline const std::string kNoManifestError =
      "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()";

  // Creates the "AssetBundleManager" object (kept across scene loads) and, when bundles are
  // in use, starts loading the manifest of the platform folder; nullptr otherwise.
  static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize();
  static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize(
      const std::string& manifestAssetBundleName);

  // The one loading entry: loads the bundle with its dependencies (counting a reference)
  // and reads the asset. Never nullptr.
  static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& assetBundleName,
                                                                       const std::string& assetName,
                                                                       engine::AssetType type);
  // The bundle when it and all its dependencies are loaded; nullptr otherwise, with `error`
  // set when it (or a dependency) failed.
  static std::shared_ptr<LoadedAssetBundle> GetLoadedAssetBundle(const std::string& assetBundleName,
                                                                 std::string& error);

  static void UnloadAssetBundle(const std::string& assetBundleName, bool isForce, bool unloadArg,
                                bool isAutoSub);
  // Gives back `count` references and unloads the bundle `time` seconds later (checked every
  // UnloadCheckInterval) unless it is asked for again.
  static void UnloadDelay(const std::string& assetBundleName, std::int32_t time, std::int32_t count);
  static void RemoveUnloadDelay(const std::string& assetBundleName);
  // One reference less for the bundle named `assetBundleName` lower-cased with ".brund3d"
  // appended when missing; never unloads.
  static void SubReferencedCount(const std::string& assetBundleName);
  static void DumpLoadedAssetBundles();
  static std::shared_ptr<engine::AssetBundleWebRequest> GetAssetBundleWWW(const std::string& assetBundleName);

  // Property accessors.
  static bool LoadAssetFromAssetBundle() { return loadAssetFromAssetBundle; }
  static void SetLoadAssetFromAssetBundle(bool value) { loadAssetFromAssetBundle = value; }
  static LogMode logMode() { return m_LogMode; }
  static void SetLogMode(LogMode mode) { m_LogMode = mode; }
  static const std::string& BaseDownloadingURL() { return m_BaseDownloadingURL; }
  static void SetBaseDownloadingURL(std::string url) { m_BaseDownloadingURL = std::move(url); }
  static const std::vector<std::string>& ActiveVariants() { return m_ActiveVariants; }
  static void SetActiveVariants(std::vector<std::string> variants) { m_ActiveVariants = std::move(variants); }
  static const std::shared_ptr<engine::AssetBundleManifest>& AssetBundleManifestObject() {
    return m_AssetBundleManifest;
  }
  static void SetAssetBundleManifestObject(std::shared_ptr<engine::AssetBundleManifest> manifest) {
    m_AssetBundleManifest = std::move(manifest);
  }

  // Back to the state a process starts with, unloading every bundle still held (tests run
  // many start-ups in one process).
  static void ResetForTests();

  // Class-level state.
  static inline std::map<std::string, std::string> assetBundleURL;
  static inline float UnloadCheckInterval = 10.0f;
  static inline float UnloadFaultTime = 600.0f;
  static inline bool UnloadFaultSub = true;
  static inline bool UnloadUIAtlas = true;  // for the game code; the loader never reads it
  static inline LogMode m_LogMode = LogMode::All;
  static inline std::string m_BaseDownloadingURL;
  static inline std::vector<std::string> m_ActiveVariants;
  static inline std::shared_ptr<engine::AssetBundleManifest> m_AssetBundleManifest;
  // Set by the start-up component: true on devices.
  static inline bool loadAssetFromAssetBundle = false;
  static inline std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_RemoveAssetBundles;
  static inline std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadedAssetBundles;
  static inline std::map<std::string, std::shared_ptr<engine::AssetBundleWebRequest>> m_DownloadingWWWs;
  static inline std::map<std::string, std::int32_t> m_WaitDownloadingNum;
  static inline std::map<std::string, std::string> m_DownloadingErrors;
  static inline std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
  static inline std::map<std::string, std::vector<std::string>> m_Dependencies;
  static inline std::vector<std::string> loadedAssetBundles;

  // The frame step and the late-frame step (the delayed-unload check).
  void Update() override;
  void LateUpdate() override;

  // Scratch lists of the per-frame steps, and the time towards the next unload check.
  std::vector<std::string> keysToRemove;
  std::vector<std::string> keysToUnload;
  std::vector<std::string> keysToUnloadRemove;
  float unloadtime = 0.0f;

 protected:
  static void LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest);
  // True when the bundle was already loaded or downloading.
  static bool LoadAssetBundleInternal(const std::string& assetBundleName, bool isLoadingAssetBundleManifest);
  static void LoadDependencies(const std::string& assetBundleName);
  // `isDen` has no effect; kept for the game code's calls.
  static void UnloadAssetBundleInternal(const std::string& assetBundleName, bool isForce, bool unloadArg,
                                        bool isDen, bool isAutoSub);
  static void UnloadDependencies(const std::string& assetBundleName, bool isForce, bool unloadArg);
  static std::string GetAbName(const std::string& assetBundleName) { return assetBundleName; }

 private:
  void FinishDownloads();
  void AdvanceOperations();
};

}  // namespace quarle
