#pragma once
// Scene and template documents: JSON descriptions of object hierarchies.
//   {"name": "Root", "active": true, "rect": {...} | "transform": {...},
//    "components": [{"type": "Image", "fields": {...}}], "children": [...]}
// Component types are created through the registry by name; each reads its own fields.
// Fields may refer to other objects of the same document by path ({"ref": "Top/Ok"}) and
// to assets ({"asset": "name", "bundle": "ui/atlas.brund3d"}), resolved by the reader.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace quarle::engine {

class Asset;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(const std::string& typeName, Factory factory);
  template <typename T>
  static void Register(const std::string& typeName) {
    Register(typeName, [] { return std::make_unique<T>(); });
  }
  static bool Has(const std::string& typeName);
  // Every registered type name, sorted.
  static std::vector<std::string> Names();
  static std::unique_ptr<Component> Create(const std::string& typeName);
};

// Resolves the references of a document while its fields are read.
class DocumentReader {
 public:
  using AssetResolver = std::function<std::shared_ptr<engine::Asset>(const nlohmann::json& assetRef)>;
  explicit DocumentReader(GameObject* root) : root_(root) {}

  // The object named by {"ref": "path/under/root"} ("" or "." is the root), or nullptr.
  GameObject* Object(const nlohmann::json& ref) const;
  // The component of type T on the referenced object.
  template <typename T>
  T* Component(const nlohmann::json& ref) const {
    GameObject* o = Object(ref);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
  }
  // The asset named by an asset reference, through the process-wide resolver (set by the
  // asset layer); nullptr when none is set or the asset is missing.
  std::shared_ptr<engine::Asset> Asset(const nlohmann::json& ref) const;
  static void SetAssetResolver(AssetResolver resolver);

 private:
  GameObject* root_;
};

// Object documents, and every JSON payload that arrives from outside, nest at most this many
// arrays and objects deep: deeper text is refused while it is parsed, so nothing that later
// walks, copies or writes the tree recurses without bound. A hierarchy level costs two (the
// "children" array and the child object), so this allows about sixty object levels.
inline constexpr int kMaxDocumentDepth = 128;
// Objects of one document nest at most this deep (a document made in code is checked too).
inline constexpr int kMaxObjectDepth = kMaxDocumentDepth / 2;

// A template or scene document (and any other JSON document of a bundle) is at most this
// large: far past any real screen, and a bound on what a small compressed entry may cost.
inline constexpr std::size_t kMaxDocumentBytes = 32u << 20;

// Parses JSON text whose arrays and objects nest at most `maxDepth` deep. Throws
// std::runtime_error "not valid JSON: <reason>", "nested deeper than <maxDepth> levels" or
// "<n> bytes, more than the <kMaxDocumentBytes> a document may be".
nlohmann::json ParseDocument(std::string_view text, int maxDepth = kMaxDocumentDepth);

// Builds the hierarchy of an object document under `parent` (or as a root). Fields are read
// before any Awake runs; then the new objects are activated as the document says. Throws
// std::runtime_error naming the object and the reason for a document that cannot be read
// (an unknown component type, a field of the wrong kind, objects nested deeper than
// kMaxObjectDepth).
GameObject* BuildFromDocument(const nlohmann::json& document, Transform* parent = nullptr);

}  // namespace quarle::engine
