#include "engine/bundle/asset_bundle_manifest.h"

#include <deque>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/bundle/bundle_error.h"

namespace quarle::engine {

AssetBundleManifest::AssetBundleManifest(std::vector<ManifestBundle> bundles, std::string name)
    : Asset(std::move(name)), bundles_(std::move(bundles)) {}

const ManifestBundle* AssetBundleManifest::Find(std::string_view bundle) const {
  for (const auto& b : bundles_)
    if (b.name == bundle) return &b;
  return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  names.reserve(bundles_.size());
  for (const auto& b : bundles_) names.push_back(b.name);
  return names;
}

std::string AssetBundleManifest::GetAssetBundleHash(std::string_view bundle) const {
  const ManifestBundle* b = Find(bundle);
  return b != nullptr ? b->hash : std::string();
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
  const ManifestBundle* b = Find(bundle);
  return b != nullptr ? b->dependencies : std::vector<std::string>();
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  std::vector<std::string> all;
  std::set<std::string, std::less<>> seen{std::string(bundle)};
  std::deque<std::string> queue{std::string(bundle)};
  while (!queue.empty()) {
    const ManifestBundle* b = Find(queue.front());
    queue.pop_front();
    if (b == nullptr) continue;
    for (const auto& d : b->dependencies) {
      if (!seen.insert(d).second) continue;
      all.push_back(d);
      queue.push_back(d);
    }
  }
  return all;
}

std::string AssetBundleManifest::ToJson(const std::vector<ManifestBundle>& bundles) {
  nlohmann::ordered_json doc;
  doc["bundles"] = nlohmann::ordered_json::array();
  for (const auto& b : bundles)
    doc["bundles"].push_back({{"name", b.name}, {"hash", b.hash}, {"dependencies", b.dependencies}});
  return doc.dump(1);
}

std::vector<ManifestBundle> AssetBundleManifest::ParseJson(std::string_view text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw BundleError("manifest is not a JSON object");
  std::vector<ManifestBundle> bundles;
  try {
    for (const auto& b : doc.at("bundles")) {
      ManifestBundle entry;
      entry.name = b.at("name").get<std::string>();
      entry.hash = b.at("hash").get<std::string>();
      entry.dependencies = b.value("dependencies", std::vector<std::string>());
      bundles.push_back(std::move(entry));
    }
  } catch (const nlohmann::json::exception& e) {
    throw BundleError(std::string("manifest: ") + e.what());
  }
  return bundles;
}

}  // namespace quarle::engine
