#include "engine/ui/text.h"

#include <nlohmann/json.hpp>

#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

float Text::GlyphAdvance(char32_t c, float size) { return IsWide(c) ? size : size * 0.5f; }

void Text::Changed() { SetVerticesDirty(); }

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  Changed();
}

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

namespace {
TextLayoutSettings SettingsOf(const Text& t, bool wrap, bool truncate) {
  TextLayoutSettings s;
  s.fontSize = static_cast<float>(t.fontSize());
  s.lineSpacing = t.lineSpacing();
  s.richText = t.supportRichText();
  s.wrap = wrap;
  s.truncate = truncate;
  s.alignment = static_cast<int>(t.alignment());
  s.color = Color32::FromColor(t.color());
  return s;
}
}  // namespace

float Text::preferredWidth() const { return LayOutText(text_, SettingsOf(*this, false, false), {}).width; }
float Text::preferredHeight() const { return LayOutText(text_, SettingsOf(*this, false, false), {}).height; }

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const RectTransform* rt = rectTransform();
  if (rt == nullptr || text_.empty()) return;
  const TextLayout layout = LayOutText(text_,
                                       SettingsOf(*this, horizontalOverflow_ == HorizontalWrapMode::Wrap,
                                                  verticalOverflow_ == VerticalWrapMode::Truncate),
                                       rt->rect());
  for (const LayoutGlyph& g : layout.glyphs) {
    if (!g.visible) continue;
    const Rect b = g.box;
    std::array<UIVertex, 4> quad;
    const Vector3 corners[4] = {
        {b.xMin(), b.yMax(), 0}, {b.xMax(), b.yMax(), 0}, {b.xMax(), b.yMin(), 0}, {b.xMin(), b.yMin(), 0}};
    const Vector4 uvs[4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    for (int k = 0; k < 4; ++k) {
      quad[static_cast<std::size_t>(k)].position = corners[k];
      quad[static_cast<std::size_t>(k)].color = g.color;
      quad[static_cast<std::size_t>(k)].uv0 = uvs[k];
    }
    vh.AddUIVertexQuad(quad);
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
  Changed();
}

}  // namespace quarle::engine
