#pragma once
// The manifest of a set of bundles: every bundle's content hash (the lower-case hex MD5 of
// its file) and its direct dependencies. It is the asset "AssetBundleManifest" of the
// manifest bundle, which is named after the platform folder ("Android").
// Stored as JSON: {"bundles": [{"name": "...", "hash": "...", "dependencies": ["..."]}]}.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/bundle/asset_type.h"
#include "engine/core/assets.h"

namespace quarle::engine {

struct ManifestBundle {
  std::string name;
  std::string hash;
  std::vector<std::string> dependencies;
};

class AssetBundleManifest final : public Asset {
 public:
  static constexpr const char* kAssetName = "AssetBundleManifest";

  explicit AssetBundleManifest(std::vector<ManifestBundle> bundles, std::string name = kAssetName);
  const char* TypeName() const override { return "AssetBundleManifest"; }

  // Every bundle, in the manifest's order (by name, as packed).
  std::vector<std::string> GetAllAssetBundles() const;
  // The bundle's content hash; empty for a bundle the manifest does not list.
  std::string GetAssetBundleHash(std::string_view bundle) const;
  std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  // Direct and indirect dependencies, each once: the direct ones in their order, then theirs,
  // breadth first. The bundle itself is never among them, even when a cycle leads back.
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

  const std::vector<ManifestBundle>& bundles() const { return bundles_; }

  static std::string ToJson(const std::vector<ManifestBundle>& bundles);
  // Throws BundleError for text that is not a manifest.
  static std::vector<ManifestBundle> ParseJson(std::string_view text);

 private:
  const ManifestBundle* Find(std::string_view bundle) const;
  std::vector<ManifestBundle> bundles_;
  // Each name's first bundle: the loader asks for hashes and dependencies by name for every
  // request. The views point into bundles_, which never changes.
  std::unordered_map<std::string_view, std::size_t> byName_;
};

template <>
struct AssetTypeOf<AssetBundleManifest> {
  static constexpr AssetType value = AssetType::AssetBundleManifest;
};

}  // namespace quarle::engine
