/*
 * Turns the short resource paths callers use into full bundle names and drives the static
 * AssetBundleManager with them, mostly through coroutines that poll an operation until it ends.
 * Initialize comes first: it configures the loader, starts it and waits for the manifest. The
 * working loads all meet in LoadAssetFromBundle, which expects a finished bundle name. Unload
 * requests pass through BundleNames::ForUnload, so a path that was loaded and later unloaded
 * arrives at the same key in the loader's maps.
 */
#include "assets/assetbundle_mgr.h"

#include <stdexcept>

#include "assets/asset_bundle_manager.h"
#include "assets/res_util.h"
#include "engine/core/template_source.h"
#include "shell/clog.h"
#include "shell/log.h"
#include "tasks/waits.h"

namespace quarle {

CTask<void> AssetbundleMgr::Initialize() {
  Log::Debug({"Initialize AssetbundleMgr..."});
  // Both settings are in place before the loader starts its manifest request.
  AssetBundleManager::m_LogMode = LogMode::All;
  AssetBundleManager::m_BaseDownloadingURL = ResUtil::GetRelativePath();
  std::shared_ptr<AssetBundleLoadManifestOperation> request = AssetBundleManager::Initialize();
  if (request == nullptr) co_return;  // no bundles in use

  // Until the manifest is set, or its load has ended without one (a failed bundle, or a
  // bundle without the manifest asset): that would otherwise be waited for for ever.
  // The condition is a named local: g++ 12 destroys a capturing lambda twice when it is a
  // temporary argument of a coroutine call inside co_await.
  auto loadedOrEnded = [request] {
    if (AssetBundleManager::m_AssetBundleManifest != nullptr || !request->m_DownloadingError.empty())
      return true;
    // A null m_Request means the read has not begun, so the wait goes on. The order of the tests
    // matters: the asset is asked for only once the read is done.
    const auto& read = request->m_Request;
    return read != nullptr && read->isDone() && read->GetAsset<engine::AssetBundleManifest>() == nullptr;
  };
  co_await RoutineBase::WaitUntil(loadedOrEnded);
  if (AssetBundleManager::m_AssetBundleManifest != nullptr) co_return;

  CLog::Error({"加载资源失败:" + request->m_AssetBundleName + "  AssName:" + request->m_AssetName});
  // Without a download error the wait ended through the finished read, so m_Request is set when
  // its error is taken.
  throw std::runtime_error(!request->m_DownloadingError.empty() ? request->m_DownloadingError
                                                                : request->m_Request->error());
}

// The names are taken by value because the coroutine still needs them after it suspends: a
// reference to a caller's temporary could be gone by the time the failure is logged.
CTask<std::shared_ptr<engine::Asset>> AssetbundleMgr::LoadAssetFromBundle(std::string bundleName,
                                                                          std::string assetName,
                                                                          engine::AssetType type,
                                                                          bool /*isWait*/) {
  // A bundle waiting for its delayed unload stays loaded.
  AssetBundleManager::RemoveUnloadDelay(bundleName);
  std::shared_ptr<AssetBundleLoadAssetOperation> request =
      AssetBundleManager::LoadAssetAsync(bundleName, assetName, type);
  // No operation means nothing to wait for; this path returns without the error line below.
  if (request == nullptr) co_return nullptr;
  auto done = [request] { return request->IsDone(); };  // named: see Initialize
  // Done covers failure too, which shows only as a null asset afterwards.
  co_await RoutineBase::WaitUntil(done);
  std::shared_ptr<engine::Asset> asset = request->GetAssetObject();
  if (asset == nullptr) CLog::Error({"加载资源失败:" + bundleName + "  AssName:" + assetName});
  co_return asset;
}

// Not a coroutine itself: it hands back the inner task, which holds its own names.
CTask<std::shared_ptr<engine::Asset>> AssetbundleMgr::LoadAsset(std::string assetBundleName,
                                                                std::string assetName,
                                                                engine::AssetType type) {
  return LoadAssetFromBundle(BundleNames::ForAsset(assetBundleName), std::move(assetName), type);
}

CTask<engine::GameObject*> AssetbundleMgr::LoadTemplate(std::string assetBundleName, std::string assetName) {
  // Taken from the path before ForTemplate lower-cases it, so the asset name keeps its case:
  // "UI/ShopPanel" asks for "ShopPanel".
  if (assetName.empty()) assetName = BundleNames::LastPathElement(assetBundleName);
  std::shared_ptr<engine::Asset> asset = co_await LoadAssetFromBundle(
      BundleNames::ForTemplate(assetBundleName), std::move(assetName), engine::AssetType::GameObject);
  co_await RoutineBase::WaitForNextFrame();
  // The cast gives null both for a failed load and for an asset of another kind, so one check
  // covers both.
  auto templateAsset = std::dynamic_pointer_cast<engine::GameObjectTemplate>(std::move(asset));
  if (templateAsset == nullptr) throw std::invalid_argument("The Object you want to instantiate is null.");
  co_return engine::TemplateSource(std::move(templateAsset)).Instantiate();
}

CTask<std::shared_ptr<engine::Material>> AssetbundleMgr::LoadMaterial(std::string assetBundleName) {
  // The name is cut from the bare path, before ".mat" is added, or it would carry the extension.
  // UnloadAssetBundle adds no folder, so releasing this bundle takes "Materials/<path>.mat".
  std::string assetName = BundleNames::LastPathElement(assetBundleName);
  return LoadAsset<engine::Material>("Materials/" + assetBundleName + ".mat", std::move(assetName));
}

CTask<std::shared_ptr<engine::Texture2D>> AssetbundleMgr::LoadTexture(std::string assetBundleName) {
  std::string assetName = BundleNames::LastPathElement(assetBundleName);
  return LoadAsset<engine::Texture2D>("Textures/" + assetBundleName + ".png", std::move(assetName));
}

CTask<void> AssetbundleMgr::LoadScene(std::string /*sceneName*/, bool /*isAdditive*/,
                                      std::function<void(float)> /*cbProgress*/) {
  throw std::runtime_error("Removed");
  // Never reached, but its presence makes the function a coroutine, so the exception goes through
  // the task.
  co_return;
}

CTask<std::shared_ptr<engine::SpriteAtlas>> AssetbundleMgr::LoadSpriteAtlas(std::string /*assetBundleName*/,
                                                                            bool /*unloadAssetBundle*/) {
  throw std::runtime_error("不再使用，请使用 LoadHelper.LoadSpriteAtlas(...) 替找。");
  co_return nullptr;
}

void AssetbundleMgr::UnloadTemplateAssetBundle(const std::string& assetBundleName, bool isForce,
                                               bool unloadAssets) {
  // Builds the name in the same shape as ForTemplate: "UI/Shop" becomes "UI/Shop.template", then
  // "ui/shop.template.brund3d".
  UnloadAssetBundle(assetBundleName + ".template", isForce, unloadAssets);
}

void AssetbundleMgr::UnloadAssetBundle(const std::string& assetBundleName, bool isForce, bool unloadAssets) {
  // The final true gives back one reference. Unforced, a bundle counted twice drops to 1 and
  // stays; the next call brings it to 0 and unloads it.
  AssetBundleManager::UnloadAssetBundle(BundleNames::ForUnload(assetBundleName), isForce, unloadAssets, true);
}

void AssetbundleMgr::UnloadDelay(const std::string& assetBundleName, std::int32_t delay, std::int32_t count) {
  // The count is subtracted at once, only the unload waits. A load in the meantime takes the
  // bundle off the waiting list.
  AssetBundleManager::UnloadDelay(BundleNames::ForUnload(assetBundleName), delay, count);
}

}  // namespace quarle
