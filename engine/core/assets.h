#pragma once
// Asset types of the player: what bundles hold and components refer to. Assets are shared
// (std::shared_ptr) by the bundle that loaded them and by every user; a bundle unloaded with
// its assets marks them unloaded so users can tell.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace quarle::engine {

class Asset : public Object {
 public:
  // The engine type name ("TextAsset", "GameObject", "Texture2D", "Sprite", ...).
  virtual const char* TypeName() const = 0;
  bool unloaded() const { return unloaded_; }
  void MarkUnloaded() { unloaded_ = true; }

 protected:
  using Object::Object;
  void DestroyNow() override { unloaded_ = true; }  // assets live as long as their holders

 private:
  bool unloaded_ = false;
};

class TextAsset final : public Asset {
 public:
  explicit TextAsset(std::string name, std::vector<std::uint8_t> data = {})
      : Asset(std::move(name)), bytes(std::move(data)) {}
  const char* TypeName() const override { return "TextAsset"; }
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
  std::vector<std::uint8_t> bytes;
};

// An object template (a "prefab"): an object document that Instantiate builds.
class GameObjectTemplate final : public Asset {
 public:
  GameObjectTemplate(std::string name, nlohmann::json doc)
      : Asset(std::move(name)), document(std::move(doc)) {}
  const char* TypeName() const override { return "GameObject"; }
  nlohmann::json document;
  std::string bundle;  // the bundle it was read from, for errors; empty when made in code
};

class Texture2D final : public Asset {
 public:
  explicit Texture2D(std::string name, int w = 0, int h = 0) : Asset(std::move(name)), width(w), height(h) {}
  const char* TypeName() const override { return "Texture2D"; }
  int width, height;
  std::vector<std::uint8_t> rgba;  // width * height * 4, row 0 at the bottom; may be empty
  // Raised by whoever changes the pixels after the texture was first drawn, so that a
  // renderer holding a copy uploads them again.
  int revision = 0;
};

// The edges of a sprite that a sliced image keeps unstretched, in sprite pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite final : public Asset {
 public:
  explicit Sprite(std::string name) : Asset(std::move(name)) {}
  const char* TypeName() const override { return "Sprite"; }
  std::shared_ptr<Texture2D> texture;
  Rect rect{};                // in texture pixels
  Vector2 pivot{0.5f, 0.5f};  // fraction of rect
  float pixelsPerUnit = 100;
  SpriteBorder border;
};

class SpriteAtlas final : public Asset {
 public:
  explicit SpriteAtlas(std::string name) : Asset(std::move(name)) {}
  const char* TypeName() const override { return "SpriteAtlas"; }
  std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const {
    for (const auto& s : sprites)
      if (s->name() == spriteName) return s;
    return nullptr;
  }
  int spriteCount() const { return static_cast<int>(sprites.size()); }
  std::vector<std::shared_ptr<Sprite>> sprites;
};

class Shader final : public Asset {
 public:
  explicit Shader(std::string name) : Asset(std::move(name)) {}
  const char* TypeName() const override { return "Shader"; }
};

class Material final : public Asset {
 public:
  explicit Material(std::string name) : Asset(std::move(name)) {}
  const char* TypeName() const override { return "Material"; }
  std::shared_ptr<Shader> shader;
  std::string shaderName;
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::map<std::string, std::shared_ptr<Texture2D>> textures;
};

class AudioClip final : public Asset {
 public:
  explicit AudioClip(std::string name) : Asset(std::move(name)) {}
  const char* TypeName() const override { return "AudioClip"; }
  int channels = 1;
  int frequency = 44100;
  std::vector<float> samples;  // interleaved
  float length() const {
    return frequency > 0 && channels > 0
               ? static_cast<float>(samples.size()) / static_cast<float>(channels * frequency)
               : 0.0f;
  }
};

class Font final : public Asset {
 public:
  explicit Font(std::string name, std::vector<std::uint8_t> file = {})
      : Asset(std::move(name)), data(std::move(file)) {}
  const char* TypeName() const override { return "Font"; }
  std::vector<std::uint8_t> data;  // the TrueType/OpenType file; empty: texts use the default font
  // The face the text layer opened from `data` on first use, kept as long as the font.
  mutable std::shared_ptr<void> face;
};

}  // namespace quarle::engine
