#pragma once
// The texture that a font's glyphs are drawn from: text meshes carry texture coordinates
// into it, as a game engine's dynamic font does. A glyph gets its place when a text is laid
// out, which costs a look-up; its pixels are drawn only when someone reads texture() (the
// screen renderer), so runs that never draw never rasterise. The texture is `side` pixels wide
// and starts a few shelves tall; when its rows are taken it doubles its height, up to `side`
// (the glyphs keep their pixels, their texture coordinates change). When the atlas is full at
// its whole height it is cleared and starts over. Either way its generation grows and every
// subscriber (the texts that point into it) is told to rebuild.
//
//   std::optional<Rect> uv = atlas.Place({U'中', 40, GlyphStyle::Normal}, 32, 37);
//   Texture2D& pixels = atlas.texture();   // draws every glyph placed since the last read

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace quarle::engine {

// The order of the UI's FontStyle.
enum class GlyphStyle : std::uint8_t { Normal, Bold, Italic, BoldAndItalic };

struct GlyphKey {
  char32_t codepoint = 0;
  int pixelSize = 0;
  GlyphStyle style = GlyphStyle::Normal;
  std::uint64_t Packed() const {
    return static_cast<std::uint64_t>(codepoint) | static_cast<std::uint64_t>(pixelSize) << 32 |
           static_cast<std::uint64_t>(style) << 48;
  }
};

// The ink box of a glyph as coverage, rows top first.
struct GlyphBitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> alpha;
};

class GlyphAtlas {
 public:
  using Rasterizer = std::function<GlyphBitmap(const GlyphKey&)>;
  explicit GlyphAtlas(Rasterizer rasterizer, int side = 2048);

  // The glyph's area of the texture as texture coordinates (y up), reserving a place of
  // width x height pixels the first time. Grows or clears the atlas when it has no room left
  // (see above); std::nullopt for an empty glyph or one larger than the whole atlas.
  std::optional<Rect> Place(const GlyphKey& key, int width, int height);
  int generation() const { return generation_; }
  int side() const { return side_; }
  int height() const { return height_; }
  std::size_t glyphCount() const { return places_.size(); }

  // RGBA, white with the coverage as alpha; drawn up to date, its revision raised when it
  // changed.
  Texture2D& texture();

  // `onCleared` runs after every clear and every growth, until unsubscribed.
  int Subscribe(std::function<void()> onCleared);
  void Unsubscribe(int id);

 private:
  struct Place_ {
    int x = 0, y = 0, width = 0, height = 0;  // texture pixels, y up, without the padding
  };
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  std::optional<Place_> Reserve(int width, int height);
  void Clear();
  void Grow();
  void Tell();
  Rect UV(const Place_& p) const;

  Rasterizer rasterizer_;
  int side_;
  int height_;  // rows of the texture so far
  int generation_ = 0;
  std::unordered_map<std::uint64_t, Place_> places_;
  std::vector<std::pair<GlyphKey, Place_>> pending_;  // placed, not drawn yet
  std::vector<Shelf> shelves_;
  int top_ = 0;  // the first row above every shelf
  std::shared_ptr<Texture2D> texture_;
  int nextSubscriber_ = 1;
  std::vector<std::pair<int, std::function<void()>>> subscribers_;
};

}  // namespace quarle::engine
