/*
 * Turns a string and its style fields into a mesh of textured quads. Setters store a changed value
 * and mark the vertices dirty; OnPopulateMesh later gathers the fields into layout settings, has
 * LayOutText place the glyphs and finds each visible one a place in the font's atlas. While
 * enabled, the component subscribes to that atlas, so a change there dirties the mesh again.
 */
#include "engine/ui/text.h"

#include <nlohmann/json.hpp>

#include "engine/font/font_face.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

// Fixed metrics for text without a font face: at size 14 a wide character such as U+4E2D advances
// 14, and a Latin letter 7.
float Text::GlyphAdvance(char32_t c, float size) { return IsWide(c) ? size : size * 0.5f; }

// The subscription members are left out on purpose: the copy starts with no subscribed face, so
// its destructor cannot cancel the subscription of the original.
Text::Text(const Text& other)
    : ComponentOf(other),
      text_(other.text_),
      font_(other.font_),
      fontSize_(other.fontSize_),
      fontStyle_(other.fontStyle_),
      lineSpacing_(other.lineSpacing_),
      supportRichText_(other.supportRichText_),
      alignment_(other.alignment_),
      horizontalOverflow_(other.horizontalOverflow_),
      verticalOverflow_(other.verticalOverflow_) {}

Text::~Text() { Unsubscribe(); }

// The callback captures this, so the subscription must end before the object does; the destructor
// sees to that. A repeated call with the same face returns early, which lets OnPopulateMesh call
// it on each rebuild.
void Text::Subscribe(FontFace* face) {
  if (face == subscribedFace_) return;
  Unsubscribe();
  if (face == nullptr) return;
  subscribedFace_ = face;
  subscription_ = face->atlas().Subscribe([this] { SetVerticesDirty(); });
}

// subscription_ has meaning only while subscribedFace_ is set; clearing the face makes a second
// call harmless.
void Text::Unsubscribe() {
  if (subscribedFace_ != nullptr) subscribedFace_->atlas().Unsubscribe(subscription_);
  subscribedFace_ = nullptr;
}

void Text::OnEnable() {
  Graphic::OnEnable();
  Subscribe(FontFace::ForAsset(font_.get()));
}

void Text::OnDisable() { Unsubscribe(); }

Texture2D* Text::mainTexture() {
  FontFace* face = FontFace::ForAsset(font_.get());
  return face != nullptr ? &face->atlas().texture() : nullptr;
}

void Text::Changed() { SetVerticesDirty(); }

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  Changed();
}

// The subscription is not moved here. The rebuild that follows calls Subscribe with the new font's
// face.
void Text::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  Changed();
}

void Text::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void Text::SetSupportRichText(bool rich) {
  if (rich == supportRichText_) return;
  supportRichText_ = rich;
  Changed();
}

void Text::SetAlignment(TextAnchor anchor) {
  if (anchor == alignment_) return;
  alignment_ = anchor;
  Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  Changed();
}

TextLayoutSettings Text::Settings(bool wrap, bool truncate) const {
  TextLayoutSettings s;
  s.fontSize = static_cast<float>(fontSize_);
  s.lineSpacing = lineSpacing_;
  s.richText = supportRichText_;
  s.wrap = wrap;
  s.truncate = truncate;
  // Passes the enum's number, which the layout splits into row and column by threes, so the order
  // of TextAnchor's members must not change.
  s.alignment = static_cast<int>(alignment_);
  s.color = Color32::FromColor(color());
  // FontStyle's numbers serve as bits: Bold 1, Italic 2, BoldAndItalic 3. The layout combines them
  // with the tags' bits.
  s.style = static_cast<GlyphStyle>(fontStyle_);
  s.face = FontFace::ForAsset(font_.get());
  // Glyphs are measured at the size the canvas shows them at.
  if (gameObject() != nullptr)
    if (const Canvas* c = canvas()) s.pixelsPerUnit = c->scaleFactor();
  return s;
}

// The empty rectangle is harmless here: with wrapping and truncation off, it affects glyph
// positions but not the measured size.
float Text::preferredWidth() const { return LayOutText(text_, Settings(false, false), {}).width; }
float Text::preferredHeight() const { return LayOutText(text_, Settings(false, false), {}).height; }

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const RectTransform* rt = rectTransform();
  if (rt == nullptr || text_.empty()) return;
  const TextLayoutSettings settings = Settings(horizontalOverflow_ == HorizontalWrapMode::Wrap,
                                               verticalOverflow_ == VerticalWrapMode::Truncate);
  GlyphAtlas* atlas = settings.face != nullptr ? &settings.face->atlas() : nullptr;
  // The font may have changed since OnEnable, so the subscription is renewed here. An inactive
  // text stays unsubscribed, as OnDisable left it.
  if (isActiveAndEnabled()) Subscribe(settings.face);
  const TextLayout layout = LayOutText(text_, settings, rt->rect());
  // A glyph that clears the full atlas voids the places taken before it: lay them out again
  // in the fresh atlas, once (a text that fills a whole atlas alone keeps what fits).
  for (int attempt = 0; attempt < 2; ++attempt) {
    vh.Clear();
    // Remembered so that the check after the loop can tell whether placing a glyph cleared the
    // atlas. If it did, quads made earlier in this pass hold stale coordinates.
    const int generation = atlas != nullptr ? atlas->generation() : 0;
    for (const LayoutGlyph& g : layout.glyphs) {
      if (!g.visible) continue;
      // Without a font face there is no atlas, and each quad spans the whole texture range.
      Rect uv{0, 0, 1, 1};
      if (atlas != nullptr) {
        const GlyphMetrics m = settings.face->Glyph(g.codepoint, g.pixelSize, g.style);
        const auto placed =
            atlas->Place({g.codepoint, g.pixelSize, g.style}, m.maxX - m.minX, m.maxY - m.minY);
        // A glyph that gets no place is left out; the rest of the text is still drawn.
        if (!placed) continue;
        uv = *placed;
      }
      const Rect b = g.box;
      std::array<UIVertex, 4> quad;
      // Corners run clockwise from the top left, and uvs below must keep the same order or the
      // glyphs appear flipped.
      const Vector3 corners[4] = {
          {b.xMin(), b.yMax(), 0}, {b.xMax(), b.yMax(), 0}, {b.xMax(), b.yMin(), 0}, {b.xMin(), b.yMin(), 0}};
      const Vector4 uvs[4] = {{uv.xMin(), uv.yMax(), 0, 0},
                              {uv.xMax(), uv.yMax(), 0, 0},
                              {uv.xMax(), uv.yMin(), 0, 0},
                              {uv.xMin(), uv.yMin(), 0, 0}};
      for (int k = 0; k < 4; ++k) {
        quad[static_cast<std::size_t>(k)].position = corners[k];
        quad[static_cast<std::size_t>(k)].color = g.color;
        quad[static_cast<std::size_t>(k)].uv0 = uvs[k];
      }
      vh.AddUIVertexQuad(quad);
    }
    if (atlas == nullptr || atlas->generation() == generation) break;
  }
}

void Text::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  Graphic::ReadFields(f, reader);
  text_ = f.value("text", text_);
  if (f.contains("font")) font_ = ReadAsset<Font>(reader, f["font"]);
  fontSize_ = f.value("fontSize", fontSize_);
  fontStyle_ = ReadEnum(f, "fontStyle", {"Normal", "Bold", "Italic", "BoldAndItalic"}, fontStyle_);
  lineSpacing_ = f.value("lineSpacing", lineSpacing_);
  supportRichText_ = f.value("supportRichText", supportRichText_);
  alignment_ = ReadEnum(f, "alignment",
                        {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                         "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                        alignment_);
  horizontalOverflow_ = ReadEnum(f, "horizontalOverflow", {"Wrap", "Overflow"}, horizontalOverflow_);
  verticalOverflow_ = ReadEnum(f, "verticalOverflow", {"Truncate", "Overflow"}, verticalOverflow_);
  // The fields above are written directly rather than through the setters, so this one call marks
  // the mesh for rebuilding.
  Changed();
}

}  // namespace quarle::engine
