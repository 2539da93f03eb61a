/*
 * Turns native assets into managed wrappers and keeps a shared pointer by instance id for those
 * that are not text, so that Find can lead from a wrapper's id back to the asset.
 */
#include "hotfix/managed_assets.h"

#include <unordered_map>

#include "hotfix/framework_classes.h"

namespace quarle {
namespace {

std::unordered_map<std::int32_t, std::shared_ptr<engine::Asset>>& Kept() {
  static std::unordered_map<std::int32_t, std::shared_ptr<engine::Asset>> kept;
  return kept;
}

// Assets whose bundle was unloaded with them are let go.
void DropUnloaded() {
  std::erase_if(Kept(), [](const auto& entry) { return entry.second->unloaded(); });
}

}  // namespace

MonoObject* ManagedAssets::Wrap(const std::shared_ptr<engine::Asset>& asset) {
  if (!asset) return nullptr;
  if (auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset))
    return FrameworkClasses::NewTextAsset(text->name(), text->bytes);
  DropUnloaded();
  // An asset wrapped twice keeps its first entry, as emplace does not replace.
  Kept().emplace(asset->GetInstanceID(), asset);
  return FrameworkClasses::Wrap(asset.get());
}

std::shared_ptr<engine::Asset> ManagedAssets::Find(std::int32_t instanceId) {
  auto found = Kept().find(instanceId);
  // Tested again because unloaded entries stay in the map until the next Wrap sweeps them.
  if (found == Kept().end() || found->second->unloaded()) return nullptr;
  return found->second;
}

}  // namespace quarle
