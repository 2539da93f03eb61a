/*
 * Turns one bundle entry and the entries it refers to into plain values. DecodeAsset runs a
 * Decoder, whose Decode hands the entry to DecodeOne; DecodeOne calls Decode again for the texture
 * of a sprite, the sprites of an atlas or the textures and shader of a material. Results gather in
 * one map, so an entry reached twice is decoded once. Textures and shaders refer to nothing
 * further, so the recursion cannot loop. A failure leaves as an exception and the partial map is
 * dropped.
 */
#include "engine/bundle/asset_payload.h"

#include <string_view>

#include "engine/bundle/bundle_archive.h"
#include "engine/bundle/bundle_error.h"
#include "engine/core/document.h"

namespace quarle::engine {
namespace {

using Json = nlohmann::json;

// Every JSON payload is bounded in depth while it is parsed: a template nested thousands of
// levels deep would otherwise overflow the stack once its copy is built.
Json ParseJson(const std::vector<std::uint8_t>& bytes) {
  try {
    return ParseDocument(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::runtime_error& e) {
    // Decode catches only BundleError and JSON exceptions, so a parser failure is converted here
    // to gain the asset's name and type on its way out.
    throw BundleError(e.what());
  }
}

Vector2 ReadVector2(const Json& j) {
  if (!j.is_array() || j.size() != 2) throw BundleError("expected [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

Color ReadColor(const Json& j) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw BundleError("expected a colour [r, g, b, a]");
  // Three components mean an opaque colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

class Decoder {
 public:
  Decoder(const BundleArchive& archive, const std::set<std::size_t>& built)
      : archive_(archive), built_(built) {}

  void Decode(std::size_t entry) {
    if (built_.count(entry) != 0 || out.count(entry) != 0) return;
    const BundleIndexEntry& e = archive_.index().assets.at(entry);
    try {
      // The entry is stored only after DecodeOne returns, so its references are by then in the map
      // or in the built set.
      out.emplace(entry, DecodeOne(e));
    } catch (const BundleError& error) {
      Rethrow(e, error.what());
    } catch (const Json::exception& error) {
      Rethrow(e, error.what());
    }
  }

  PayloadSet out;

 private:
  // Example: atlas A lists sprite S, whose texture T is absent. Decoding S throws "asset 'S'
  // (Sprite): texture 'T' is not in the bundle", and the Decode of A passes that text on
  // unchanged.
  [[noreturn]] static void Rethrow(const BundleIndexEntry& e, std::string_view reason) {
    // A nested reference failure already names its own asset; keep the outermost prefix only once.
    if (reason.rfind("asset '", 0) == 0) throw BundleError(std::string(reason));
    throw BundleError("asset '" + e.name + "' (" + AssetTypeName(e.type) + "): " + std::string(reason));
  }

  // Needs an exact type match, so an atlas cannot list a texture and rely on its conversion to a
  // sprite. The number returned is a position in the index, valid also when the target was skipped
  // as already built.
  std::size_t Reference(const Json& name, AssetType type, const char* what) {
    const std::string n = name.get<std::string>();
    const auto found = archive_.index().FindExact(n, type);
    if (!found) throw BundleError(std::string(what) + " '" + n + "' is not in the bundle");
    Decode(*found);
    return *found;
  }

  AssetPayload DecodeOne(const BundleIndexEntry& e) {
    // A template, sprite, atlas or material is a JSON document: tens of megabytes are far past
    // any real screen, and a small bundle must not inflate one to hundreds.
    std::vector<std::uint8_t> bytes =
        archive_.ReadEntry(e.entry, IsDocument(e.type) ? kMaxDocumentBytes : BundleArchive::kMaxEntrySize);
    switch (e.type) {
      case AssetType::TextAsset:
        return TextPayload{std::move(bytes)};
      case AssetType::GameObject: {
        Json doc = ParseJson(bytes);
        if (!doc.is_object()) throw BundleError("an object document must be a JSON object");
        return TemplatePayload{std::move(doc), bytes.size()};
      }
      case AssetType::Texture2D:
        return TexturePayload{PngCodec::Decode(bytes)};
      case AssetType::Sprite: {
        const Json doc = ParseJson(bytes);
        SpritePayload p;
        p.texture = Reference(doc.at("texture"), AssetType::Texture2D, "texture");
        // Indexing a const document requires the key to exist, so optional fields are tested with
        // contains first.
        if (doc.contains("rect")) {
          const Json& r = doc["rect"];
          if (!r.is_array() || r.size() != 4) throw BundleError("rect must be [x, y, width, height]");
          p.rect = Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        }
        if (doc.contains("pivot")) p.pivot = ReadVector2(doc["pivot"]);
        p.pixelsPerUnit = doc.value("pixelsPerUnit", 100.0f);
        if (doc.contains("border")) {
          const Json& b = doc["border"];
          if (!b.is_array() || b.size() != 4) throw BundleError("border must be [left, bottom, right, top]");
          p.border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
          if (p.border.left < 0 || p.border.bottom < 0 || p.border.right < 0 || p.border.top < 0)
            throw BundleError("border must not be negative");
        }
        return p;
      }
      case AssetType::SpriteAtlas: {
        const Json doc = ParseJson(bytes);
        AtlasPayload p;
        // Order and repeats are kept: ["a", "b", "a"] gives three numbers, the first and last
        // equal, with "a" decoded once.
        for (const auto& s : doc.at("sprites"))
          p.sprites.push_back(Reference(s, AssetType::Sprite, "sprite"));
        return p;
      }
      case AssetType::Material: {
        const Json doc = ParseJson(bytes);
        MaterialPayload p;
        p.shaderName = doc.value("shader", std::string());
        // Unlike a texture, a shader the bundle lacks is no error: the number stays empty and
        // shaderName still carries the name.
        if (auto s = archive_.index().FindExact(p.shaderName, AssetType::Shader);
            s && !p.shaderName.empty()) {
          Decode(*s);
          p.shader = *s;
        }
        if (doc.contains("floats"))
          for (const auto& [k, v] : doc["floats"].items()) p.floats[k] = v.get<float>();
        if (doc.contains("colors"))
          for (const auto& [k, v] : doc["colors"].items()) p.colors[k] = ReadColor(v);
        if (doc.contains("textures"))
          for (const auto& [k, v] : doc["textures"].items())
            p.textures[k] = Reference(v, AssetType::Texture2D, "texture");
        return p;
      }
      case AssetType::Shader:
        // The content is ignored, but the entry was read above, so a damaged one still fails.
        return ShaderPayload{};
      case AssetType::AudioClip:
        return AudioPayload{WavCodec::Decode(bytes)};
      case AssetType::Font:
        return FontPayload{std::move(bytes)};
      case AssetType::AssetBundleManifest: {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return ManifestPayload{AssetBundleManifest::ParseJson(text)};
      }
      case AssetType::Object:
        break;
    }
    throw BundleError("entry has no concrete type");
  }

  // Both are held by reference, so the archive must stay alive and the built set unchanged until
  // DecodeAsset returns.
  const BundleArchive& archive_;
  const std::set<std::size_t>& built_;
};

}  // namespace

PayloadSet DecodeAsset(const BundleArchive& archive, std::size_t entry, const std::set<std::size_t>& built) {
  Decoder decoder(archive, built);
  decoder.Decode(entry);
  return std::move(decoder.out);
}

}  // namespace quarle::engine
