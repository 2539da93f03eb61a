/*
 * Writes and reads the bundle index as JSON and looks assets up in it. Parse builds the index
 * entry by entry and runs FindExact on what it has so far to refuse duplicates, so a parsed index
 * has at most one entry for a name and type. The lookups return positions in assets, which serve
 * as entry numbers elsewhere, so reordering that vector changes what those numbers mean.
 */
#include "engine/bundle/bundle_index.h"

#include <nlohmann/json.hpp>

#include "engine/bundle/bundle_error.h"

namespace quarle::engine {

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folding by hand keeps the result independent of the locale; bytes other than ASCII letters,
    // such as those of accented UTF-8 letters, must match exactly.
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string BundleIndex::ToJson() const {
  nlohmann::ordered_json doc;
  doc["format"] = kFormat;
  doc["name"] = name;
  doc["assets"] = nlohmann::ordered_json::array();
  for (const auto& a : assets)
    doc["assets"].push_back({{"name", a.name}, {"type", AssetTypeName(a.type)}, {"entry", a.entry}});
  return doc.dump(1);
}

BundleIndex BundleIndex::Parse(std::string_view text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw BundleError("index is not a JSON object");
  BundleIndex index;
  try {
    const int format = doc.at("format").get<int>();
    if (format != kFormat) throw BundleError("index has format " + std::to_string(format) + ", expected 1");
    index.name = doc.at("name").get<std::string>();
    if (index.name.empty()) throw BundleError("index names no bundle");
    for (const auto& a : doc.at("assets")) {
      BundleIndexEntry e;
      e.name = a.at("name").get<std::string>();
      const std::string type = a.at("type").get<std::string>();
      const auto parsed = ParseAssetType(type);
      // ParseAssetType knows the name Object, but in a read it stands for whatever is stored, so
      // no entry may have it as its own type.
      if (!parsed || *parsed == AssetType::Object)
        throw BundleError("index: asset '" + e.name + "' has unknown type '" + type + "'");
      e.type = *parsed;
      e.entry = a.at("entry").get<std::string>();
      if (e.name.empty() || e.entry.empty()) throw BundleError("index: an asset without name or entry");
      // The name test ignores case, so textures "Icon" and "icon" collide.
      if (index.FindExact(e.name, e.type))
        throw BundleError("index: asset '" + e.name + "' of type " + type + " is listed twice");
      index.assets.push_back(std::move(e));
    }
  } catch (const nlohmann::json::exception& e) {
    throw BundleError(std::string("index: ") + e.what());
  }
  return index;
}

std::optional<std::size_t> BundleIndex::Find(std::string_view name, AssetType type) const {
  std::optional<std::size_t> converted;
  for (std::size_t i = 0; i < assets.size(); ++i) {
    if (!EqualsIgnoreAsciiCase(assets[i].name, name)) continue;
    const TypeMatch match = MatchAssetType(assets[i].type, type);
    if (match == TypeMatch::Exact) return i;
    // Kept while the search goes on: with a Texture2D "icon" at 0 and a Sprite "icon" at 1, a
    // Sprite read returns 1; without the Sprite it returns 0.
    if (match == TypeMatch::Converted && !converted) converted = i;
  }
  return converted;
}

std::optional<std::size_t> BundleIndex::FindExact(std::string_view name, AssetType type) const {
  for (std::size_t i = 0; i < assets.size(); ++i)
    if (assets[i].type == type && EqualsIgnoreAsciiCase(assets[i].name, name)) return i;
  return std::nullopt;
}

}  // namespace quarle::engine
