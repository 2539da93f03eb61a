#pragma once
// A text drawn in the rectangle: one quad per visible character (spaces and line breaks
// take room but draw nothing), laid out in lines with word wrapping and aligned by its
// anchor. Glyphs take the metrics of the text's font (the default font when it has none) at
// the pixel size its canvas shows them at, and the quads' texture coordinates point into
// that font's glyph atlas (mainTexture()). Rich text tags (<color=...>, <size=...>, <b>,
// <i>, <material=...>) are applied, not drawn; a <color> tag replaces the text's colour for
// its characters.

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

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

class FontFace;

class Text : public ComponentOf<Text, Graphic> {
 public:
  Text() = default;
  // A copy shows the same text; it subscribes to its font's atlas when it is enabled.
  Text(const Text& other);
  ~Text() override;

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

  // The glyph atlas of the font, drawn up to date.
  Texture2D* mainTexture() override;

  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Changed();
  TextLayoutSettings Settings(bool wrap, bool truncate) const;
  // Follows the atlas the mesh points into: a cleared atlas makes the mesh rebuild.
  void Subscribe(FontFace* face);
  void Unsubscribe();

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  bool supportRichText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  FontFace* subscribedFace_ = nullptr;
  int subscription_ = 0;
};

}  // namespace quarle::engine
