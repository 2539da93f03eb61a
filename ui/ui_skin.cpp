/*
 * Loads a screen's saved layouts from its template and finds the chosen one by id. ReadFields
 * fills the layout list and the id, and CurrSkin searches that list anew on each call. The copy
 * kept by SetCurrSkin is separate: writing it changes neither the list nor the id.
 */
#include "ui/ui_skin.h"

#include <nlohmann/json.hpp>

#include "engine/core/document.h"
#include "engine/ui/ui_fields.h"

namespace quarle {

namespace {

RectInfo ReadRectInfo(const nlohmann::json& j, engine::DocumentReader& reader) {
  // The saved values as the template gives them, not a snapshot of the element now.
  RectInfo info;
  if (j.contains("obj")) info.obj = reader.Object(j["obj"]);
  if (j.contains("anchoredPosition")) {
    const engine::Vector3 p = engine::ReadVector3(j["anchoredPosition"], {});
    // Depth is dropped: [10, 20, 5] is stored as (10, 20, 0).
    info.anchoredPosition = {p.x, p.y, 0};
  }
  if (j.contains("anchorMax")) info.anchorMax = engine::ReadVector2(j["anchorMax"], {});
  if (j.contains("anchorMin")) info.anchorMin = engine::ReadVector2(j["anchorMin"], {});
  if (j.contains("sizeDelta")) info.sizeDelta = engine::ReadVector2(j["sizeDelta"], {});
  if (j.contains("pivot")) info.pivot = engine::ReadVector2(j["pivot"], {});
  info.IsShow = j.value("IsShow", false);
  return info;
}

}  // namespace

SkinInfo* UISkin::CurrSkin() {
  // With duplicate ids the first wins. The pointer leads into dicSkinInfo and dies when ReadFields
  // refills it.
  for (SkinInfo& skin : dicSkinInfo)
    if (skin.id == currSkinId) return &skin;
  return nullptr;
}

void UISkin::SetCurrSkin(const SkinInfo* skin) {
  if (skin != nullptr)
    currSkin = *skin;
  else
    currSkin.reset();
}

void UISkin::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  currSkinId = fields.value("currSkinId", currSkinId);
  if (!fields.contains("dicSkinInfo")) return;
  // A list in the document replaces the old one whole instead of adding to it.
  dicSkinInfo.clear();
  for (const nlohmann::json& s : fields["dicSkinInfo"]) {
    SkinInfo skin;
    skin.id = s.value("id", 0);
    skin.skinName = s.value("skinName", 0);
    if (s.contains("objRectInfo"))
      for (const nlohmann::json& r : s["objRectInfo"]) skin.objRectInfo.push_back(ReadRectInfo(r, reader));
    dicSkinInfo.push_back(std::move(skin));
  }
}

void UISkin::RemapReferences(const engine::CloneMap& map) {
  for (SkinInfo& skin : dicSkinInfo)
    for (RectInfo& info : skin.objRectInfo) engine::Remap(info.obj, map);
  // currSkin is a copy with its own references, so remapping dicSkinInfo alone would leave these
  // pointing at the old objects.
  if (currSkin)
    for (RectInfo& info : currSkin->objRectInfo) engine::Remap(info.obj, map);
}

}  // namespace quarle
