#pragma once
// The asset front (Mgr::Assetbundle): initialises the bundle loader, turns short resource
// paths into bundle names (bundle_names.h), loads assets as tasks, instantiates object
// templates and forwards unload requests. A load counts one reference on its bundle (and on
// each dependency) until the caller unloads it; a load that fails writes
// "加载资源失败:<bundle>  AssName:<asset>" through CLog.Error and gives nullptr.
//
//   GameObject* root = co_await Mgr::Assetbundle->LoadTemplate("UI/UIRoot", "UIRoot");
//   Mgr::Assetbundle->UnloadTemplateAssetBundle("UI/UIRoot", false, false);
//   auto dll = co_await Mgr::Assetbundle->LoadAsset<engine::TextAsset>("Data/HotFix/HotFix_Quarle.bytes",
//                                                                     "HotFix_Quarle");

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assets/bundle_names.h"
#include "engine/bundle/asset_type.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "shell/base_mgr.h"
#include "tasks/c_task.h"

namespace quarle {

class AssetbundleMgr : public BaseMgr<AssetbundleMgr> {
 public:
  // Sets the loader's log mode and base URL, creates its component and, when bundles are in
  // use, waits until the manifest is loaded. Fails with the manifest bundle's error when the
  // manifest cannot be had, so that nothing waits for a manifest that never comes.
  CTask<void> Initialize();

  // The asset `assetName` of type T from the bundle lower-case(assetBundleName) + ".brund3d";
  // nullptr when it cannot be had.
  template <typename T>
  CTask<std::shared_ptr<T>> LoadAsset(std::string assetBundleName, std::string assetName);
  // The same for a type chosen at run time (the game code's generic loads).
  CTask<std::shared_ptr<engine::Asset>> LoadAsset(std::string assetBundleName, std::string assetName,
                                                  engine::AssetType type);
  // A new copy (a root of the scene) of the template; `assetName` empty: the last element of
  // the path. Waits one frame after the read. Fails when the template cannot be had. The
  // template's bundle keeps the reference: release it with UnloadTemplateAssetBundle.
  CTask<engine::GameObject*> LoadTemplate(std::string assetBundleName, std::string assetName = {});
  CTask<std::shared_ptr<engine::Material>> LoadMaterial(std::string assetBundleName);
  CTask<std::shared_ptr<engine::Texture2D>> LoadTexture(std::string assetBundleName);
  // Removed loads: both fail at once.
  CTask<void> LoadScene(std::string sceneName, bool isAdditive, std::function<void(float)> cbProgress);
  CTask<std::shared_ptr<engine::SpriteAtlas>> LoadSpriteAtlas(std::string assetBundleName,
                                                              bool unloadAssetBundle);

  void UnloadTemplateAssetBundle(const std::string& assetBundleName, bool isForce, bool unloadAssets);
  void UnloadAssetBundle(const std::string& assetBundleName, bool isForce, bool unloadAssets);
  void UnloadDelay(const std::string& assetBundleName, std::int32_t delay, std::int32_t count);

  // The internal load by bundle name (the name is used as given). `isWait` has no effect.
  static CTask<std::shared_ptr<engine::Asset>> LoadAssetFromBundle(std::string bundleName,
                                                                   std::string assetName,
                                                                   engine::AssetType type,
                                                                   bool isWait = true);
};

template <typename T>
CTask<std::shared_ptr<T>> AssetbundleMgr::LoadAsset(std::string assetBundleName, std::string assetName) {
  std::shared_ptr<engine::Asset> asset = co_await LoadAssetFromBundle(
      BundleNames::ForAsset(assetBundleName), std::move(assetName), engine::AssetTypeOf<T>::value);
  co_return std::dynamic_pointer_cast<T>(std::move(asset));
}

}  // namespace quarle
