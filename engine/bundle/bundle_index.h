#pragma once
// The index entry of a bundle archive ("index.json"): the bundle's name and, for every
// asset, its name, its type and the archive entry that holds its bytes.
//   {"format": 1, "name": "ui/main.template.brund3d",
//    "assets": [{"name": "MainUI", "type": "GameObject", "entry": "assets/MainUI.json"}]}
// Asset names are unique per type; the same name may be used by assets of different types
// (a texture and the atlas made from it).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/asset_type.h"

namespace quarle::engine {

struct BundleIndexEntry {
  std::string name;
  AssetType type = AssetType::TextAsset;
  std::string entry;
};

struct BundleIndex {
  static constexpr const char* kEntryName = "index.json";
  static constexpr int kFormat = 1;

  std::string name;
  std::vector<BundleIndexEntry> assets;

  std::string ToJson() const;
  // Throws BundleError for text that is not an index of this format: not JSON, a missing
  // field, an unknown asset type, an empty name, a (name, type) pair given twice.
  static BundleIndex Parse(std::string_view text);

  // The entry that serves a read of `name` as `type`, or nothing. Names compare without
  // regard to ASCII case, as the engine's bundles do. An entry of exactly the requested
  // kind wins over one that serves it by conversion; among equals the first in the index.
  std::optional<std::size_t> Find(std::string_view name, AssetType type) const;
  // The entry of that name with exactly that type (sprite references inside a bundle).
  std::optional<std::size_t> FindExact(std::string_view name, AssetType type) const;
};

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace quarle::engine
