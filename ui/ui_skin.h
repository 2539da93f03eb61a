#pragma once
// Alternative layouts ("skins") of a screen: each skin holds rectangle snapshots of the
// screen's elements, which the game code applies to switch layouts.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "ui/rect_info.h"

namespace quarle {

struct SkinInfo {
  std::int32_t id = 0;
  std::int32_t skinName = 0;
  std::vector<RectInfo> objRectInfo;
};

class UISkin : public engine::ComponentOf<UISkin> {
 public:
  std::vector<SkinInfo> dicSkinInfo;
  std::int32_t currSkinId = 0;
  // What was last written through SetCurrSkin; CurrSkin() does not read it.
  std::optional<SkinInfo> currSkin;

  // The first skin whose id is currSkinId, or nullptr.
  SkinInfo* CurrSkin();
  void SetCurrSkin(const SkinInfo* skin);

  // {"currSkinId": 1, "dicSkinInfo": [{"id": 1, "skinName": 0, "objRectInfo": [{"obj":
  // {"ref": "path"}, "anchoredPosition": [x, y], "anchorMax": [..], "anchorMin": [..],
  // "sizeDelta": [..], "pivot": [..], "IsShow": true}]}]}
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace quarle
