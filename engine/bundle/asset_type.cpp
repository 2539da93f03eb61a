/*
 * Maps asset types to and from their names and decides which stored type may answer a request. One
 * table serves both name directions, so they cannot disagree, and both search it linearly.
 */
#include "engine/bundle/asset_type.h"

#include <array>
#include <utility>

namespace quarle::engine {
namespace {

// The size is written out: raising it without adding a row leaves a null name for ParseAssetType
// to compare against.
constexpr std::array<std::pair<AssetType, const char*>, 11> kNames{{
    {AssetType::Object, "Object"},
    {AssetType::TextAsset, "TextAsset"},
    {AssetType::GameObject, "GameObject"},
    {AssetType::Texture2D, "Texture2D"},
    {AssetType::Sprite, "Sprite"},
    {AssetType::SpriteAtlas, "SpriteAtlas"},
    {AssetType::Shader, "Shader"},
    {AssetType::Material, "Material"},
    {AssetType::AudioClip, "AudioClip"},
    {AssetType::Font, "Font"},
    {AssetType::AssetBundleManifest, "AssetBundleManifest"},
}};

}  // namespace

const char* AssetTypeName(AssetType type) {
  for (const auto& [t, name] : kNames)
    if (t == type) return name;
  return "?";
}

std::optional<AssetType> ParseAssetType(std::string_view name) {
  for (const auto& [t, n] : kNames)
    if (name == n) return t;
  return std::nullopt;
}

TypeMatch MatchAssetType(AssetType stored, AssetType requested) {
  if (requested == AssetType::Object || requested == stored) return TypeMatch::Exact;
  // Conversion goes one way: a Texture2D request on a Sprite entry gets No.
  if (requested == AssetType::Sprite && stored == AssetType::Texture2D) return TypeMatch::Converted;
  return TypeMatch::No;
}

bool IsDocument(AssetType type) {
  switch (type) {
    case AssetType::GameObject:
    case AssetType::Sprite:
    case AssetType::SpriteAtlas:
    case AssetType::Material:
    case AssetType::AssetBundleManifest:
      return true;
    // A new JSON type must be listed above, or DecodeOne reads it under the larger general limit.
    default:
      return false;
  }
}

}  // namespace quarle::engine
