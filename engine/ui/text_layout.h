#pragma once
// Turns a string into positioned glyph boxes for Text: rich-text parsing, line breaking,
// alignment. Positions are in the text rectangle's local space. With a font face the glyphs
// take its metrics at the pixel size the canvas shows them at (font size x pixels per unit),
// measured in whole pixels and scaled back to units, as a game engine's dynamic font does;
// without one (no font could be opened) a character is `size` high and advances half its
// size, or its full size for wide (CJK) characters.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/font/glyph_atlas.h"
#include "engine/ui/ui_vertex.h"

namespace quarle::engine {

class FontFace;

struct LayoutGlyph {
  char32_t codepoint = 0;
  Rect box{};  // the ink box (x, y = bottom-left); the character cell with fixed metrics
  Color32 color{};
  bool visible = true;  // false for spaces and glyphs without ink
  int pixelSize = 0;    // what the font draws it at
  GlyphStyle style = GlyphStyle::Normal;
};

struct TextLayoutSettings {
  float fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  bool wrap = true;      // break lines wider than the rectangle
  bool truncate = true;  // drop lines below the rectangle
  int alignment = 0;     // TextAnchor: row = alignment / 3 (upper, middle, lower), column = alignment % 3
  Color32 color{};
  GlyphStyle style = GlyphStyle::Normal;  // <b> and <i> add to it
  FontFace* face = nullptr;               // nullptr: fixed metrics
  float pixelsPerUnit = 1;                // the canvas's scale factor
};

struct TextLayout {
  std::vector<LayoutGlyph> glyphs;  // in reading order
  int lineCount = 0;
  float width = 0;   // widest line
  float height = 0;  // all lines
};

TextLayout LayOutText(const std::string& utf8, const TextLayoutSettings& settings, Rect area);
std::u32string DecodeUtf8(const std::string& utf8);

}  // namespace quarle::engine
