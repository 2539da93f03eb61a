#pragma once
// The decoded form of a bundle's assets, made off the main thread: a read worker turns entry
// bytes into these plain values (pixels, samples, parsed JSON), and the main thread then
// builds the engine objects from them, since engine objects are registered on the main
// thread only. Assets that refer to other assets of the same bundle (a sprite to its
// texture, an atlas to its sprites, a material to its textures) name them by entry number.
//
// Entry formats inside the archive, by type:
//   TextAsset    the bytes themselves
//   GameObject   an object document (JSON)
//   Texture2D    a PNG image
//   Sprite       {"texture": "<Texture2D name>", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//                 "pixelsPerUnit": 100, "border": [left, bottom, right, top]}; rect in texture
//                 pixels from the bottom-left corner, the whole texture when absent; border
//                 (sprite pixels, what a sliced image keeps unstretched) none when absent
//   SpriteAtlas  {"sprites": ["<Sprite name>", ...]}
//   Material     {"shader": "UI/Default", "floats": {"_Cutoff": 0.5},
//                 "colors": {"_Color": [r, g, b, a]}, "textures": {"_MainTex": "<Texture2D name>"}}
//   Shader       any bytes (the shader is known by name only)
//   AudioClip    a WAV file
//   Font         the font file (TrueType or OpenType), laid out and drawn with by texts
//   AssetBundleManifest  the manifest JSON

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/png_codec.h"
#include "engine/bundle/wav_codec.h"
#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace quarle::engine {

class BundleArchive;

struct TextPayload {
  std::vector<std::uint8_t> bytes;
};
struct TemplatePayload {
  nlohmann::json document;
  std::size_t sourceBytes = 0;  // of the JSON text it was parsed from
};
struct TexturePayload {
  PngImage image;
};
struct SpritePayload {
  std::size_t texture = 0;
  std::optional<Rect> rect;  // the whole texture when absent
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  SpriteBorder border;
};
struct AtlasPayload {
  std::vector<std::size_t> sprites;
};
struct MaterialPayload {
  std::string shaderName;
  std::optional<std::size_t> shader;  // a Shader asset of the same bundle with that name
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::map<std::string, std::size_t> textures;
};
struct ShaderPayload {};
struct AudioPayload {
  WavSound sound;
};
struct FontPayload {
  std::vector<std::uint8_t> bytes;
};
struct ManifestPayload {
  std::vector<ManifestBundle> bundles;
};

using AssetPayload = std::variant<TextPayload, TemplatePayload, TexturePayload, SpritePayload, AtlasPayload,
                                  MaterialPayload, ShaderPayload, AudioPayload, FontPayload, ManifestPayload>;

// The payloads of one read, by entry number: the entry asked for and every entry it refers
// to that the bundle has not built yet.
using PayloadSet = std::map<std::size_t, AssetPayload>;

// Decodes entry `entry` of `archive` and, recursively, the entries it refers to, skipping
// those in `built`. Safe on any thread. Throws BundleError "asset '<name>' (<Type>): <reason>".
PayloadSet DecodeAsset(const BundleArchive& archive, std::size_t entry, const std::set<std::size_t>& built);

}  // namespace quarle::engine
