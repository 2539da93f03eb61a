#pragma once
// What `quarle pack` checks in the object documents it packs, beyond their JSON: that the
// player can build them. Every component type must be one the player registers, and every
// sprite named by atlas ({"atlas": "common", "sprite": "btn_ok"}) must be listed by a sprite
// atlas of the pack. A mistake names the bundle, the asset and the object's path in the
// document ("ui/main/mainui.template.brund3d: asset 'MainUI' (GameObject): object
// 'MainUI/Panel/Icon': unknown component type 'Imag'").

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tools/pack_source.h"

namespace quarle::tools {

class DocumentCheck {
 public:
  // Reads the sprite atlases of every bundle of `source` (the sprites each lists).
  explicit DocumentCheck(const PackSource& source);

  // Throws PackError for the first mistake of `document`, an object document of asset
  // `asset` in bundle file `bundleFile`.
  void Check(const nlohmann::json& document, const std::string& bundleFile, const std::string& asset) const;

 private:
  std::map<std::string, std::set<std::string>> atlases_;
  std::set<std::string> opaque_;  // atlases read from a file: their sprites are not checked here
};

}  // namespace quarle::tools
