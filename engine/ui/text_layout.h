#pragma once
// Turns a string into positioned glyph boxes for Text: rich-text parsing, line breaking,
// alignment. Positions are in the text rectangle's local space.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_vertex.h"

namespace quarle::engine {

struct LayoutGlyph {
  char32_t codepoint = 0;
  Rect box{};  // x, y = bottom-left
  Color32 color{};
  bool visible = true;  // false for spaces
};

struct TextLayoutSettings {
  float fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  bool wrap = true;      // break lines wider than the rectangle
  bool truncate = true;  // drop lines below the rectangle
  int alignment = 0;     // TextAnchor: row = alignment / 3 (upper, middle, lower), column = alignment % 3
  Color32 color{};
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
