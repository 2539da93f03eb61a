#pragma once
// The kinds of asset a bundle holds, by the engine's type names. A read names the kind it
// wants; `Object` accepts whatever the entry holds.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/assets.h"

namespace quarle::engine {

enum class AssetType {
  Object,
  TextAsset,
  GameObject,
  Texture2D,
  Sprite,
  SpriteAtlas,
  Shader,
  Material,
  AudioClip,
  Font,
  AssetBundleManifest,
};

// "Object", "TextAsset", "GameObject", ...
const char* AssetTypeName(AssetType type);
// Whether entries of the type are JSON documents (templates, sprites, atlases, materials,
// the manifest), bounded by kMaxDocumentBytes.
bool IsDocument(AssetType type);
// The type with that engine name (case-sensitive); nothing for an unknown name.
std::optional<AssetType> ParseAssetType(std::string_view name);

// How an entry of type `stored` answers a read of type `requested`:
//   Exact      - the stored kind itself (also for a read of Object),
//   Converted  - a Sprite read of a Texture2D entry: a sprite over the whole texture,
//   No         - the entry does not serve the read.
enum class TypeMatch { No, Exact, Converted };
TypeMatch MatchAssetType(AssetType stored, AssetType requested);

// The AssetType of a C++ asset class, for the typed reads (LoadAsset<Texture2D>(name)).
template <typename T>
struct AssetTypeOf;
template <>
struct AssetTypeOf<Asset> {
  static constexpr AssetType value = AssetType::Object;
};
#define QUARLE_ASSET_TYPE_OF(T)                      \
  template <>                                        \
  struct AssetTypeOf<T> {                            \
    static constexpr AssetType value = AssetType::T; \
  }
QUARLE_ASSET_TYPE_OF(TextAsset);
QUARLE_ASSET_TYPE_OF(Texture2D);
QUARLE_ASSET_TYPE_OF(Sprite);
QUARLE_ASSET_TYPE_OF(SpriteAtlas);
QUARLE_ASSET_TYPE_OF(Shader);
QUARLE_ASSET_TYPE_OF(Material);
QUARLE_ASSET_TYPE_OF(AudioClip);
QUARLE_ASSET_TYPE_OF(Font);
#undef QUARLE_ASSET_TYPE_OF
template <>
struct AssetTypeOf<GameObjectTemplate> {
  static constexpr AssetType value = AssetType::GameObject;
};

}  // namespace quarle::engine
