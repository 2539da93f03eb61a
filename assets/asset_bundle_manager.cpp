#include "assets/asset_bundle_manager.h"

#include <algorithm>

#include "assets/stored_bundles.h"
#include "engine/core/document.h"
#include "engine/core/game_object.h"
#include "engine/log/engine_log.h"
#include "engine/text/url_path.h"
#include "shell/app_setting.h"
#include "shell/clog.h"

namespace quarle {
namespace {

// The engine's background loading priority (below normal). Every bundle request runs at
// once in this player; the value is kept on the request for callers that order theirs.
constexpr int kBackgroundLoadingPriority = 1;

template <typename Map>
bool Holds(const Map& map, const std::string& key) {
  return map.find(key) != map.end();
}

// Asset references of scene and template documents ({"asset": name, "bundle": bundle name,
// "type": engine type name}) are read from the bundles this loader holds; the document
// is built after its bundle and dependencies were loaded.
std::shared_ptr<engine::Asset> ResolveDocumentAsset(const nlohmann::json& ref) {
  if (!ref.is_object() || !ref.contains("asset") || !ref.contains("bundle")) return nullptr;
  auto loaded = AssetBundleManager::m_LoadedAssetBundles.find(ref["bundle"].get<std::string>());
  if (loaded == AssetBundleManager::m_LoadedAssetBundles.end() || !loaded->second->m_AssetBundle)
    return nullptr;
  engine::AssetType type = engine::AssetType::Object;
  if (ref.contains("type")) type = engine::ParseAssetType(ref["type"].get<std::string>()).value_or(type);
  return loaded->second->m_AssetBundle->LoadAsset(ref["asset"].get<std::string>(), type);
}

}  // namespace

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize() {
  return Initialize(AppSetting::PlatformName());
}

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize(
    const std::string& manifestAssetBundleName) {
  engine::GameObject* go = engine::GameObject::Create("AssetBundleManager");
  go->AddComponent<AssetBundleManager>();
  go->DontDestroyOnLoad();
  engine::DocumentReader::SetAssetResolver(&ResolveDocumentAsset);
  if (!loadAssetFromAssetBundle) return nullptr;

  LoadAssetBundle(manifestAssetBundleName, true);
  auto operation = std::make_shared<AssetBundleLoadManifestOperation>(manifestAssetBundleName,
                                                                      engine::AssetBundleManifest::kAssetName,
                                                                      engine::AssetType::AssetBundleManifest);
  m_InProgressOperations.push_back(operation);
  return operation;
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(
    const std::string& assetBundleName, const std::string& assetName, engine::AssetType type) {
  LoadAssetBundle(assetBundleName, false);
  auto operation = std::make_shared<AssetBundleLoadAssetOperationFull>(assetBundleName, assetName, type);
  // Without a manifest the bundle was not requested and never will be: the operation ends
  // at once with the same error instead of waiting for ever.
  if (m_AssetBundleManifest == nullptr) operation->m_DownloadingError = kNoManifestError;
  m_InProgressOperations.push_back(operation);
  return operation;
}

void AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName,
                                         bool isLoadingAssetBundleManifest) {
  if (!isLoadingAssetBundleManifest && m_AssetBundleManifest == nullptr) {
    engine::EngineLog::Error(kNoManifestError);
    return;
  }
  // A failed bundle stays failed: it is neither downloaded again nor does it count its
  // dependencies again; its operations end with the recorded error.
  if (Holds(m_DownloadingErrors, assetBundleName)) return;

  const bool processed = LoadAssetBundleInternal(assetBundleName, isLoadingAssetBundleManifest);
  if (processed || isLoadingAssetBundleManifest) {
    auto recorded = m_Dependencies.find(assetBundleName);
    if (recorded == m_Dependencies.end()) return;
    // Dependencies unloaded since the bundle was first requested are requested again; the
    // ones still loaded are not counted again. Copied: the requests may record more.
    const std::vector<std::string> dependencies = recorded->second;
    for (const std::string& dependency : dependencies) {
      if (!Holds(m_LoadedAssetBundles, dependency) && !Holds(m_DownloadingWWWs, assetBundleName))
        LoadAssetBundle(dependency, false);
    }
    return;
  }
  LoadDependencies(assetBundleName);
}

bool AssetBundleManager::LoadAssetBundleInternal(const std::string& assetBundleName,
                                                 bool isLoadingAssetBundleManifest) {
  if (auto loaded = m_LoadedAssetBundles.find(assetBundleName); loaded != m_LoadedAssetBundles.end()) {
    // A bundle whose count had fallen to zero or below (a delayed unload) restarts at 1.
    std::int32_t& count = loaded->second->m_ReferencedCount;
    count = count + 1 <= 1 ? 1 : count + 1;
    return true;
  }
  if (Holds(m_DownloadingWWWs, assetBundleName)) {
    ++m_WaitDownloadingNum[assetBundleName];
    return true;
  }
  // A dependency that failed earlier is not downloaded again (see LoadAssetBundle).
  if (Holds(m_DownloadingErrors, assetBundleName)) return true;

  auto registered = assetBundleURL.find(assetBundleName);
  const std::string url =
      registered != assetBundleURL.end() ? registered->second
                                      : m_BaseDownloadingURL + engine::UrlPath::Encode(assetBundleName);
  std::shared_ptr<engine::AssetBundleWebRequest> request;
  if (isLoadingAssetBundleManifest) {
    request = engine::AssetBundleWebRequest::Get(url);
  } else {
    loadedAssetBundles.push_back(assetBundleName);
    // The hash lets the player's bundle cache serve an unchanged bundle without a download.
    const std::string hash = m_AssetBundleManifest != nullptr
                                 ? m_AssetBundleManifest->GetAssetBundleHash(assetBundleName)
                                 : std::string();
    request = engine::AssetBundleWebRequest::Get(url, hash);
  }
  request->Send();
  request->SetPriority(kBackgroundLoadingPriority);
  m_DownloadingWWWs[assetBundleName] = std::move(request);
  return false;
}

void AssetBundleManager::LoadDependencies(const std::string& assetBundleName) {
  if (m_AssetBundleManifest == nullptr) {
    engine::EngineLog::Error(kNoManifestError);
    return;
  }
  std::vector<std::string> dependencies = m_AssetBundleManifest->GetAllDependencies(assetBundleName);
  if (dependencies.empty()) return;
  auto [recorded, added] = m_Dependencies.emplace(assetBundleName, std::move(dependencies));
  if (!added)
    throw std::logic_error("An item with the same key has already been added. Key: " + assetBundleName);
  const std::vector<std::string> names = recorded->second;
  for (const std::string& dependency : names) LoadAssetBundleInternal(dependency, false);
}

std::shared_ptr<LoadedAssetBundle> AssetBundleManager::GetLoadedAssetBundle(
    const std::string& assetBundleName, std::string& error) {
  error.clear();
  if (auto failed = m_DownloadingErrors.find(assetBundleName); failed != m_DownloadingErrors.end()) {
    error = failed->second;
    return nullptr;
  }
  auto loaded = m_LoadedAssetBundles.find(assetBundleName);
  if (loaded == m_LoadedAssetBundles.end()) return nullptr;
  auto recorded = m_Dependencies.find(assetBundleName);
  if (recorded == m_Dependencies.end()) return loaded->second;
  for (const std::string& dependency : recorded->second) {
    // A failed dependency never loads: the requester ends with the dependency's error.
    if (auto failed = m_DownloadingErrors.find(dependency); failed != m_DownloadingErrors.end()) {
      error = failed->second;
      return nullptr;
    }
    if (!Holds(m_LoadedAssetBundles, dependency)) return nullptr;
  }
  return loaded->second;
}

std::shared_ptr<engine::AssetBundleWebRequest> AssetBundleManager::GetAssetBundleWWW(
    const std::string& assetBundleName) {
  auto it = m_DownloadingWWWs.find(assetBundleName);
  return it != m_DownloadingWWWs.end() ? it->second : nullptr;
}

void AssetBundleManager::Update() {
  FinishDownloads();
  AdvanceOperations();
}

void AssetBundleManager::FinishDownloads() {
  keysToRemove.clear();
  for (const auto& [name, request] : m_DownloadingWWWs) {
    if (!request->isDone()) continue;
    std::shared_ptr<engine::AssetBundle> bundle;
    if (request->result() == engine::WebRequestResult::Success) {
      bundle = request->assetBundle();
    } else {
      CLog::Error({"Get AssetBundle failed: ", engine::WebRequestResultName(request->result()),
                   request->error(), request->url()});
    }
    if (bundle == nullptr) {
      // A downloaded bundle that does not open is damaged on the device: the next start
      // downloads it again instead of failing here for ever.
      StoredBundles::Repair(name, request->error().empty() ? "it does not open" : request->error());
      m_DownloadingErrors.emplace(name, name + " is not a valid asset bundle.");
      keysToRemove.push_back(name);
      m_WaitDownloadingNum.erase(name);
    } else if (!Holds(m_LoadedAssetBundles, name)) {
      std::int32_t waiting = 0;
      if (auto it = m_WaitDownloadingNum.find(name); it != m_WaitDownloadingNum.end()) {
        waiting = it->second;
        m_WaitDownloadingNum.erase(it);
      }
      m_LoadedAssetBundles[name] = std::make_shared<LoadedAssetBundle>(bundle, waiting + 1);
      keysToRemove.push_back(name);
    } else {
      // A second result for a bundle already loaded is dropped.
      keysToRemove.push_back(name);
    }
  }
  for (const std::string& name : keysToRemove) m_DownloadingWWWs.erase(name);
}

void AssetBundleManager::AdvanceOperations() {
  // By index, reading the size again each time: an operation's step may add operations.
  // The ones still in progress close up in one pass, in their order, instead of each
  // finished one being erased from the middle.
  std::size_t kept = 0;
  std::size_t i = 0;
  const auto closeUp = [&] {
    // Everything from `i` on stays: an operation that raised is kept, as are the unvisited.
    for (; i < m_InProgressOperations.size(); ++i, ++kept)
      if (kept != i) m_InProgressOperations[kept] = std::move(m_InProgressOperations[i]);
    m_InProgressOperations.resize(kept);
  };
  try {
    for (; i < m_InProgressOperations.size(); ++i) {
      const std::shared_ptr<AssetBundleLoadOperation> operation = m_InProgressOperations[i];
      if (!operation->Update()) continue;
      if (kept != i) m_InProgressOperations[kept] = std::move(m_InProgressOperations[i]);
      ++kept;
    }
  } catch (...) {
    closeUp();
    throw;
  }
  m_InProgressOperations.resize(kept);
}

void AssetBundleManager::ResetForTests() {
  for (auto& [name, loaded] : m_LoadedAssetBundles)
    if (loaded->m_AssetBundle) loaded->m_AssetBundle->Unload(true);
  for (auto& [name, request] : m_DownloadingWWWs)
    if (request->isDone() && request->assetBundle()) request->assetBundle()->Unload(true);
  assetBundleURL.clear();
  UnloadCheckInterval = 10.0f;
  UnloadFaultTime = 600.0f;
  UnloadFaultSub = true;
  UnloadUIAtlas = true;
  m_LogMode = LogMode::All;
  m_BaseDownloadingURL.clear();
  m_ActiveVariants.clear();
  m_AssetBundleManifest.reset();
  loadAssetFromAssetBundle = false;
  m_RemoveAssetBundles.clear();
  m_LoadedAssetBundles.clear();
  m_DownloadingWWWs.clear();
  m_WaitDownloadingNum.clear();
  m_DownloadingErrors.clear();
  StoredBundles::ResetForTests();
  m_InProgressOperations.clear();
  m_Dependencies.clear();
  loadedAssetBundles.clear();
  engine::DocumentReader::SetAssetResolver(nullptr);
}

}  // namespace quarle
