#pragma once
// A text drawn in the rectangle: one quad per visible character (spaces and line breaks
// take room but draw nothing), laid out in lines with word wrapping and aligned by its
// anchor. The player has no font rasteriser, so glyphs have fixed metrics: a character is
// `size` high and advances half its size, or its full size for wide (CJK) characters.
// Rich text tags (<color=...>, <size=...>, <b>, <i>, <material=...>) are applied, not drawn;
// a <color> tag replaces the text's colour for its characters.

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/ui/graphic.h"

namespace quarle::engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public ComponentOf<Text, Graphic> {
 public:
  Text() = default;
  Text(const Text& other) = default;

  const std::string& text() const { return text_; }
  // Setting the same string does nothing.
  void SetText(std::string value);
  std::shared_ptr<Font> font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool rich);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  // Size of the text laid out without wrapping.
  float preferredWidth() const;
  float preferredHeight() const;
  // Advance of one character at a size.
  static float GlyphAdvance(char32_t c, float size);

  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Changed();

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  bool supportRichText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
};

}  // namespace quarle::engine
