/*
 * Tests object documents against what the player can build and throws at the first mistake. The
 * constructor registers the component types and gathers the pack's sprite atlases once; each Check
 * call then walks one document against that data without changing it. CheckObject goes down the
 * children and extends the object path used in errors, while CheckFields searches the component
 * fields for atlas references.
 */
#include "tools/pack_checks.h"

#include "engine/core/document.h"
#include "shell/main/game_components.h"

namespace quarle::tools {
namespace {

using Json = nlohmann::json;

// Bundle and asset are references, so a Where must not outlive the arguments of the CheckObject
// call that made it.
struct Where {
  const std::string& bundle;
  const std::string& asset;
  std::string path;
  PackError Error(const std::string& what) const {
    return PackError(bundle + ": asset '" + asset + "' (GameObject): object '" + path + "': " + what);
  }
};

// Sprite references anywhere in a component's fields. The document was read within the
// player's nesting bound, so this walk is bounded too.
struct Atlases {
  const std::map<std::string, std::set<std::string>>& listed;
  const std::set<std::string>& opaque;
};

void CheckFields(const Json& value, const Atlases& atlases, const Where& where) {
  if (value.is_object()) {
    const auto atlas = value.find("atlas");
    if (atlas != value.end() && atlas->is_string()) {
      const std::string sprite = value.value("sprite", std::string());
      const auto found = atlases.listed.find(atlas->get<std::string>());
      // An atlas read from a file has no known sprite names, so this test must come before the
      // lookup result is judged, or the reference would be refused as naming a missing atlas.
      if (atlases.opaque.count(atlas->get<std::string>()) != 0) return;
      if (found == atlases.listed.end())
        throw where.Error("sprite '" + sprite + "' names atlas '" + atlas->get<std::string>() +
                          "', which no bundle of the pack holds");
      if (found->second.count(sprite) == 0)
        throw where.Error("atlas '" + found->first + "' lists no sprite '" + sprite + "'");
    }
  }
  if (value.is_structured())
    for (const Json& item : value) CheckFields(item, atlases, where);
}

void CheckObject(const Json& object, const Atlases& atlases, const std::string& bundle,
                 const std::string& asset, const std::string& parentPath) {
  if (!object.is_object()) return;  // the player's own reader refuses it with its reason
  const std::string name = object.value("name", std::string("GameObject"));
  const Where where{bundle, asset, parentPath.empty() ? name : parentPath + "/" + name};
  if (const auto components = object.find("components");
      components != object.end() && components->is_array()) {
    for (const Json& c : *components) {
      // A component that is not an object gets an empty type, so it goes to the registry test
      // instead of raising a JSON error here.
      const std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
      if (!engine::ComponentRegistry::Has(type)) throw where.Error("unknown component type '" + type + "'");
      if (c.contains("fields")) CheckFields(c["fields"], atlases, where);
    }
  }
  if (const auto children = object.find("children"); children != object.end() && children->is_array())
    for (const Json& child : *children) CheckObject(child, atlases, bundle, asset, where.path);
}

}  // namespace

DocumentCheck::DocumentCheck(const PackSource& source) {
  // The types the player knows: the same registry `quarle play` fills.
  RegisterGameComponents();
  for (const PackBundle& bundle : source.bundles)
    for (const PackAsset& asset : bundle.assets) {
      if (asset.type != engine::AssetType::SpriteAtlas) continue;
      if (!asset.data) {
        opaque_.insert(asset.name);
        continue;
      }
      // Indexing makes the entry even when the atlas has no "sprites" array, so a reference to it
      // fails with "lists no sprite" and not as a missing atlas. Inline atlases of the same name
      // in several bundles share one set.
      std::set<std::string>& sprites = atlases_[asset.name];
      const auto listed = asset.data->find("sprites");
      if (listed == asset.data->end() || !listed->is_array()) continue;
      for (const Json& s : *listed)
        if (s.is_string()) sprites.insert(s.get<std::string>());
    }
}

void DocumentCheck::Check(const Json& document, const std::string& bundleFile,
                          const std::string& asset) const {
  CheckObject(document, Atlases{atlases_, opaque_}, bundleFile, asset, "");
}

}  // namespace quarle::tools
