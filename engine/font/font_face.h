#pragma once
// A font file as text layout and drawing see it, on SDL2_ttf (FreeType): glyph metrics and
// line metrics at a pixel size, glyph coverage bitmaps, and the glyph atlas that the UI's
// text meshes point into. Texts without a font of their own use Default(), the build's font
// (fonts-wqy-microhei: Latin and Chinese). Main thread only.
//
//   FontFace* face = FontFace::Default();                    // nullptr when it cannot be opened
//   GlyphMetrics m = face->Glyph(U'中', 40, GlyphStyle::Normal);
//   LineMetrics line = face->Line(40, GlyphStyle::Normal);  // ascent 38, line skip 47, ...
//   GlyphBitmap ink = face->Render(U'中', 40, GlyphStyle::Normal);

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/font/glyph_atlas.h"

struct _TTF_Font;

namespace quarle::engine {

// In pixels, relative to the pen on the baseline, y up. The ink box is [minX, maxX) x
// [minY, maxY); a glyph without ink (a space) has an empty box.
struct GlyphMetrics {
  int advance = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool HasInk() const { return maxX > minX && maxY > minY; }
};

struct LineMetrics {
  int ascent = 0;    // above the baseline
  int descent = 0;   // below it, negative
  int lineSkip = 0;  // baseline to baseline
};

class FontFace {
 public:
  static constexpr int kMaxPixelSize = 512;

  // Throws std::runtime_error naming the file when it cannot be read or is no font.
  static std::shared_ptr<FontFace> FromFile(const std::string& path, int faceIndex = 0);
  static std::shared_ptr<FontFace> FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                             int faceIndex = 0);
  // The build's default font, opened on first use; nullptr (and one error line) when it
  // cannot be opened, and texts are then laid out with fixed metrics and not drawn.
  static FontFace* Default();
  // The face of a font asset: its own file, or Default() when it has none or its file is no
  // font (logged once per asset).
  static FontFace* ForAsset(const Font* font);

  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  const std::string& name() const { return name_; }
  // Sizes are clamped to 1..kMaxPixelSize.
  GlyphMetrics Glyph(char32_t c, int pixelSize, GlyphStyle style);
  LineMetrics Line(int pixelSize, GlyphStyle style);
  GlyphBitmap Render(char32_t c, int pixelSize, GlyphStyle style);
  GlyphAtlas& atlas() { return atlas_; }

 private:
  FontFace(std::vector<std::uint8_t> bytes, std::string name, int faceIndex);
  _TTF_Font* Sized(int pixelSize, GlyphStyle style);

  std::vector<std::uint8_t> bytes_;  // FreeType reads the faces from here
  std::string name_;
  int faceIndex_ = 0;
  struct Open {
    _TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };
  // One FreeType size per pixel size and style; the least recently used is closed past a
  // bound, so rich-text sizes cannot open faces without end.
  std::map<int, Open> sizes_;
  std::uint64_t useClock_ = 0;
  std::unordered_map<std::uint64_t, GlyphMetrics> metrics_;
  GlyphAtlas atlas_;
};

}  // namespace quarle::engine
