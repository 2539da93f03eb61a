/*
 * Places a string's characters as positioned glyph boxes. The text is decoded to code points, then
 * walked once: tags change the current style, other characters become items in lines, and wrapping
 * splits lines that grow too wide. Later passes measure the finished lines, cut those that do not
 * fit the height and align the rest. Sizes stay in text units throughout; Measure converts to
 * pixels for the font face and back.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/font/font_face.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

// A character with the size, colour and style in force when it was read, so later tags cannot
// alter it and a wrapped word can be measured again.
struct Item {
  char32_t cp;
  float size;
  Color32 color;
  GlyphStyle style;
};

// Glyph and line measures in the text's units, from the face or from the fixed metrics.
class Measure {
 public:
  // A scale of zero or less becomes 1, since the results are divided by it.
  explicit Measure(const TextLayoutSettings& st)
      : face_(st.face), ppu_(st.pixelsPerUnit > 0 ? st.pixelsPerUnit : 1) {}

  // Size 14 at 1.5 pixels per unit asks for 21 pixels. The clamp keeps tiny sizes at 1 pixel or
  // more.
  int PixelSize(float size) const {
    return std::clamp(static_cast<int>(std::lround(size * ppu_)), 1, FontFace::kMaxPixelSize);
  }
  float Advance(const Item& it) const {
    if (face_ == nullptr) return Text::GlyphAdvance(it.cp, it.size);
    return static_cast<float>(face_->Glyph(it.cp, PixelSize(it.size), it.style).advance) / ppu_;
  }
  // The ink box relative to the pen on the baseline.
  Rect Ink(const Item& it) const {
    if (face_ == nullptr) return {0, 0, Text::GlyphAdvance(it.cp, it.size), it.size};
    const GlyphMetrics m = face_->Glyph(it.cp, PixelSize(it.size), it.style);
    return {m.minX / ppu_, m.minY / ppu_, static_cast<float>(m.maxX - m.minX) / ppu_,
            static_cast<float>(m.maxY - m.minY) / ppu_};
  }
  // Without a face each character counts as inked; LayOutText hides the blanks itself.
  bool HasInk(const Item& it) const {
    return face_ == nullptr || face_->Glyph(it.cp, PixelSize(it.size), it.style).HasInk();
  }
  float Ascent(float size, GlyphStyle style) const {
    if (face_ == nullptr) return size;
    return static_cast<float>(Line(size, style).ascent) / ppu_;
  }
  float LineSkip(float size, GlyphStyle style) const {
    if (face_ == nullptr) return size;
    return static_cast<float>(Line(size, style).lineSkip) / ppu_;
  }

 private:
  // A text rarely changes size: the last line metrics asked for answer again.
  const LineMetrics& Line(float size, GlyphStyle style) const {
    const int px = PixelSize(size);
    // linePx_ starts at -1, which PixelSize never returns, so the first call always loads the
    // metrics.
    if (px != linePx_ || style != lineStyle_) {
      line_ = face_->Line(px, style);
      linePx_ = px;
      lineStyle_ = style;
    }
    return line_;
  }

  FontFace* face_;
  float ppu_;
  mutable int linePx_ = -1;
  mutable GlyphStyle lineStyle_ = GlyphStyle::Normal;
  mutable LineMetrics line_;
};

GlyphStyle WithTags(GlyphStyle base, int bold, int italic) {
  const int bits = static_cast<int>(base) | (bold > 0 ? 1 : 0) | (italic > 0 ? 2 : 0);
  return static_cast<GlyphStyle>(bits);
}

struct Line {
  std::vector<Item> items;
  float width = 0;
  float height = 0;
  float ascent = 0;
};

// The first entry of each stack is the text's own colour or size and is never popped, so back() is
// always valid. Bold and italic need just a nesting depth.
struct TagState {
  std::vector<Color32> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0;
};

std::string Narrow(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// Applies the tag at text[i] ('<') when it is one; returns the index after it, or i.
std::size_t ApplyTag(const std::u32string& text, std::size_t i, TagState& tags) {
  std::vector<Color32>& colors = tags.colors;
  std::vector<float>& sizes = tags.sizes;
  // The search runs to the next '>' even across line breaks. With none found, the '<' is drawn as
  // an ordinary character.
  const std::size_t close = text.find(U'>', i);
  if (close == std::u32string::npos) return i;
  const std::string tag = Narrow(text.substr(i + 1, close - i - 1));
  const bool closing = !tag.empty() && tag[0] == '/';
  const std::string body = closing ? tag.substr(1) : tag;
  const std::size_t eq = body.find('=');
  const std::string name = body.substr(0, eq);
  const std::string value = eq == std::string::npos ? std::string() : body.substr(eq + 1);
  if (name == "b" || name == "i") {
    if (eq != std::string::npos) return i;
    int& depth = name == "b" ? tags.bold : tags.italic;
    depth = closing ? std::max(0, depth - 1) : depth + 1;
  } else if (name == "color") {
    if (closing) {
      // A surplus closing tag changes nothing but is still swallowed rather than drawn.
      if (colors.size() > 1) colors.pop_back();
    } else {
      Color c;
      if (!ParseHtmlColor(value, c)) return i;
      colors.push_back(Color32::FromColor(c));
    }
  } else if (name == "size") {
    if (closing) {
      if (sizes.size() > 1) sizes.pop_back();
    } else {
      char* end = nullptr;
      const float size = std::strtof(value.c_str(), &end);
      // The whole value must be a positive number: "20" is accepted, while "20px" is refused and
      // the tag shows as text.
      if (value.empty() || *end != '\0' || size <= 0) return i;
      sizes.push_back(size);
    }
  } else if (name != "material") {
    return i;
  }
  // Material tags also end here: they are removed from the text and have no other effect.
  return close + 1;
}

}  // namespace

// The lead byte gives the number of continuation bytes, each adding six bits: E2 82 AC starts with
// 2, becomes 0x82, then U+20AC. Malformed input yields U+FFFD instead of failing.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = b;
    if (b >= 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else if (b >= 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if (b >= 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if (b >= 0x80) {
      cp = 0xFFFD;  // a stray continuation byte
    }
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
        // The offending byte is not consumed, so the outer loop decodes it as the start of the
        // next character.
        cp = 0xFFFD;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    out.push_back(cp);
  }
  return out;
}

TextLayout LayOutText(const std::string& utf8, const TextLayoutSettings& st, Rect area) {
  const std::u32string text = DecodeUtf8(utf8);
  const Measure measure(st);
  TagState tags{{st.color}, {st.fontSize}};
  std::vector<Line> lines(1);
  std::size_t lastSpace = std::string::npos;  // index in the current line's items

  auto newLine = [&] {
    lines.emplace_back();
    lastSpace = std::string::npos;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'<' && st.richText) {
      const std::size_t next = ApplyTag(text, i, tags);
      if (next != i) {
        // One less than the index after the tag, because the loop's increment follows.
        i = next - 1;
        continue;
      }
    }
    if (c == U'\n') {
      newLine();
      continue;
    }
    if (c == U'\r') continue;
    const Item item{c, tags.sizes.back(), tags.colors.back(), WithTags(st.style, tags.bold, tags.italic)};
    const float advance = measure.Advance(item);
    Line* line = &lines.back();
    // Spaces never trigger a wrap and may hang past the edge. A line's first character is always
    // accepted, so an area narrower than one glyph still makes progress.
    if (st.wrap && c != U' ' && !line->items.empty() && line->width + advance > area.width) {
      if (lastSpace != std::string::npos) {
        // Move the word after the last space to a new line; the space itself is dropped.
        std::vector<Item> word(line->items.begin() + static_cast<long>(lastSpace) + 1, line->items.end());
        // With width 40 and 10 per character, "ab cde" overflows at 'd': the line is cut back to
        // "ab", and 'c' moves down to be joined by 'd' and 'e'.
        line->items.resize(lastSpace);
        newLine();
        lines.back().items = std::move(word);
      } else {
        newLine();
      }
      // Fetched again because adding a line may reallocate the vector and leave the old pointer
      // dangling.
      line = &lines.back();
      line->width = 0;
      for (const Item& w : line->items) line->width += measure.Advance(w);
    }
    if (c == U' ') lastSpace = line->items.size();
    line->items.push_back(item);
    line->width += advance;
  }

  TextLayout out;
  for (Line& line : lines) {
    // Summed afresh, since wrapping removes items without correcting the width: "ab" above would
    // still count 40 instead of 20.
    line.width = 0;
    float skip = 0;
    for (const Item& it : line.items) {
      line.width += measure.Advance(it);
      line.ascent = std::max(line.ascent, measure.Ascent(it.size, it.style));
      skip = std::max(skip, measure.LineSkip(it.size, it.style));
    }
    // An empty line has no items to measure, so the text's base size and style give it its height.
    if (line.items.empty()) {
      line.ascent = measure.Ascent(st.fontSize, st.style);
      skip = measure.LineSkip(st.fontSize, st.style);
    }
    line.height = skip * st.lineSpacing;
  }
  if (st.truncate) {
    float used = 0;
    std::size_t keep = 0;
    // Lines are kept whole from the top: with height 40 and lines of 16, two fit. The small
    // tolerance stops rounding from dropping a line that fits exactly.
    while (keep < lines.size() && used + lines[keep].height <= area.height + 1e-3f)
      used += lines[keep++].height;
    lines.resize(keep);
  }
  for (const Line& line : lines) {
    out.width = std::max(out.width, line.width);
    out.height += line.height;
  }
  out.lineCount = static_cast<int>(lines.size());

  // Alignment 5 gives row 1 and column 2, middle right. Rows count from the top, and y grows
  // upwards.
  const int row = st.alignment / 3, column = st.alignment % 3;
  float top = area.yMax();
  if (row == 1) top = area.yMax() - (area.height - out.height) / 2;
  if (row == 2) top = area.yMin() + out.height;
  for (const Line& line : lines) {
    float x = area.xMin();
    if (column == 1) x = area.xMin() + (area.width - line.width) / 2;
    if (column == 2) x = area.xMax() - line.width;
    const float baseline = top - line.ascent;
    for (const Item& it : line.items) {
      const Rect ink = measure.Ink(it);
      LayoutGlyph g;
      g.codepoint = it.cp;
      g.box = {x + ink.x, baseline + ink.y, ink.width, ink.height};
      g.color = it.color;
      // Invisible glyphs are still output and still move the pen; they are only flagged so that no
      // quad is made for them.
      g.visible = it.cp != U' ' && it.cp != U'\t' && it.cp != 0x3000 && measure.HasInk(it);
      g.pixelSize = measure.PixelSize(it.size);
      g.style = it.style;
      out.glyphs.push_back(g);
      x += measure.Advance(it);
    }
    top -= line.height;
  }
  return out;
}

}  // namespace quarle::engine
