#pragma once
// Keeps the alpha of the colour tags in a rich text equal to the text's own alpha, so that a
// text fading out fades its coloured words with it. Each time the text's vertices become
// dirty (its colour changed, say), the alpha pair of every "<color=#RRGGBBAA>" tag is
// replaced, before the text is laid out again, by the text's alpha as two lower-case hex
// digits: 0.5 -> "7f", 0.02 -> "05". Other tags (six digits, colour names) stay as they are.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/text.h"
#include "ui/pcre_pattern.h"

namespace quarle {

class RichTextAlphaUpdater : public engine::ComponentOf<RichTextAlphaUpdater> {
 public:
  static constexpr int ColorMax = 255;
  static const PcrePattern& RichColorReg();

  RichTextAlphaUpdater() = default;
  RichTextAlphaUpdater(const RichTextAlphaUpdater& other) : ComponentOf(other), Txt(other.Txt) {}

  // The text; the one on the same element when none was set before the component was enabled.
  engine::ObjectRef<engine::Text> Txt;

  // The alpha digits for a text alpha (its integer part of alpha * 255, clamped).
  static std::string AlphaDigits(float alpha);
  // `text` with the alpha pair of every colour tag set to `digits`.
  static std::string WithTagAlpha(const std::string& text, const std::string& digits);

  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void OnVerticesDirty();

  engine::ObjectRef<engine::Text> registeredOn_;
  int callbackId_ = 0;
};

}  // namespace quarle
