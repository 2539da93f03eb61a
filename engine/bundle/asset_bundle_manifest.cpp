/*
 * Answers hash and dependency questions about a set of bundles, and converts that set to and from
 * JSON. ParseJson yields the list the constructor takes over and indexes by name; the lookups then
 * go through Find, which gives a null pointer for an unlisted name, turned by its callers into an
 * empty result.
 */
#include "engine/bundle/asset_bundle_manifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/bundle/bundle_error.h"

namespace quarle::engine {

AssetBundleManifest::AssetBundleManifest(std::vector<ManifestBundle> bundles, std::string name)
    : Asset(std::move(name)), bundles_(std::move(bundles)) {
  // The keys are views of the strings in the member bundles_, not in the moved-from parameter, so
  // they last as long as the manifest.
  byName_.reserve(bundles_.size());
  for (std::size_t i = 0; i < bundles_.size(); ++i) byName_.emplace(bundles_[i].name, i);  // the first wins
}

const ManifestBundle* AssetBundleManifest::Find(std::string_view bundle) const {
  const auto found = byName_.find(bundle);
  return found != byName_.end() ? &bundles_[found->second] : nullptr;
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
  // Breadth first over the bundles found so far; a bundle's dependencies are few, so the
  // names seen are searched in a list.
  std::vector<const ManifestBundle*> found;
  // Starting with the bundle itself keeps a cycle from listing it. With a needing b and c, b
  // needing d and a, and c needing d, seen ends as a, b, c, d and the result is b, c, d.
  std::vector<std::string_view> seen{bundle};
  const auto visit = [&](const ManifestBundle* b) {
    for (const auto& d : b->dependencies) {
      if (std::find(seen.begin(), seen.end(), d) != seen.end()) continue;
      seen.push_back(d);
      // An unlisted dependency goes in as null: its name is still returned, but there is nothing
      // further to follow.
      found.push_back(Find(d));
    }
  };
  std::vector<std::string> all;
  if (const ManifestBundle* b = Find(bundle)) visit(b);
  // By index, because visit appends to found during the loop and may reallocate it.
  for (std::size_t i = 0; i < found.size(); ++i)
    if (found[i] != nullptr) visit(found[i]);
  all.reserve(seen.size() - 1);
  for (std::size_t i = 1; i < seen.size(); ++i) all.emplace_back(seen[i]);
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
  // With exceptions off, malformed text comes back as a discarded value, tested below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw BundleError("manifest is not a JSON object");
  std::vector<ManifestBundle> bundles;
  try {
    for (const auto& b : doc.at("bundles")) {
      ManifestBundle entry;
      entry.name = b.at("name").get<std::string>();
      entry.hash = b.at("hash").get<std::string>();
      // A missing dependency list counts as empty, while a missing name or hash throws.
      entry.dependencies = b.value("dependencies", std::vector<std::string>());
      bundles.push_back(std::move(entry));
    }
  } catch (const nlohmann::json::exception& e) {
    throw BundleError(std::string("manifest: ") + e.what());
  }
  return bundles;
}

}  // namespace quarle::engine
