#include "assets/atlas_loader.h"

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "engine/core/document.h"
#include "shell/app_setting.h"
#include "shell/mgr.h"
#include "tasks/c_task_extension.h"

namespace quarle {

void AtlasLoader::OnEnable() {
  listenerId_ = engine::SpriteAtlasManager::atlasRequested().AddListener(
      [this](const std::string& tag, engine::SpriteAtlasManager::AtlasCallback callback) {
        RequestAtlas(tag, std::move(callback));
      });
}

void AtlasLoader::OnDisable() {
  engine::SpriteAtlasManager::atlasRequested().RemoveListener(listenerId_);
  listenerId_ = 0;
}

void AtlasLoader::RequestAtlas(const std::string& tag, engine::SpriteAtlasManager::AtlasCallback callback) {
  if (Mgr::Assetbundle == nullptr) return;
  CTaskExtension::Run(LoadAtlas(tag, std::move(callback)));
}

CTask<void> AtlasLoader::LoadAtlas(std::string tag, engine::SpriteAtlasManager::AtlasCallback callback) {
  const std::string name = AppSetting::UIAtlasDir + tag + ".spriteatlas";
  std::shared_ptr<engine::SpriteAtlas> atlas =
      co_await Mgr::Assetbundle->LoadAsset<engine::SpriteAtlas>(name, tag);
  if (callback) callback(atlas);
  // The load counted a reference nobody will give back: the atlas's sprites are bound, the
  // bundle stays loaded and its count is as this request found it.
  AssetBundleManager::SubReferencedCount(name);
}

void AtlasLoader::Register() { engine::ComponentRegistry::Register<AtlasLoader>("AtlasLoader"); }

}  // namespace quarle
