#pragma once
// The asset front (Mgr.Assetbundle) as the hot-fix host uses it: the bundle mode of the
// assembly load and the members of Mgr.Assetbundle in the hot-fix code. The front is built
// after this host, so its module fills these links when it creates the manager; until then
// they are empty and the members behind them fail with a clear error. Each is one line, e.g.
//   AssetbundleLink::LoadTextAsset = [](const std::string& bundle, const std::string& asset) {
//     return Mgr::Assetbundle->LoadAsset<engine::TextAsset>(bundle, asset);
//   };

#include <functional>
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "tasks/c_task.h"

namespace quarle {

struct AssetbundleLink {
  // LoadAsset of a text asset with the caller's bundle name (the front lower-cases it and
  // appends ".brund3d") and asset name: the asset, or null when it is missing.
  using LoadTextAssetFn =
      std::function<CTask<std::shared_ptr<engine::TextAsset>>(const std::string& assetBundleName,
                                                              const std::string& assetName)>;
  // LoadTemplate: a new copy of the template (an empty asset name: the path's last element).
  using LoadTemplateFn =
      std::function<CTask<engine::GameObject*>(const std::string& assetBundleName, const std::string& assetName)>;
  using UnloadFn = std::function<void(const std::string& assetBundleName, bool isForce, bool unloadAssets)>;
  using UnloadDelayFn = std::function<void(const std::string& assetBundleName, int delay, int count)>;

  static inline LoadTextAssetFn LoadTextAsset;
  static inline LoadTemplateFn LoadTemplate;
  static inline UnloadFn UnloadAssetBundle;
  static inline UnloadFn UnloadTemplateAssetBundle;
  static inline UnloadDelayFn UnloadDelay;

  // Mgr.Assetbundle reads as null in the hot-fix code until the front is linked.
  static bool Available() { return static_cast<bool>(LoadTextAsset); }
  static void Clear() { LoadTextAsset = {}, LoadTemplate = {}, UnloadAssetBundle = {}, UnloadTemplateAssetBundle = {}, UnloadDelay = {}; }
};

}  // namespace quarle
