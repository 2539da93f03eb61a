/*
 * Rewrites the alpha digits inside a text's colour tags whenever its vertices become dirty.
 * OnEnable registers the callback and OnDisable removes it; in between, OnVerticesDirty turns the
 * text's alpha into digits and puts them into the tags.
 */
#include "ui/rich_text_alpha_updater.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/document.h"
#include "engine/ui/ui_fields.h"

namespace quarle {

const PcrePattern& RichTextAlphaUpdater::RichColorReg() {
  static const PcrePattern pattern("<color=#([a-f0-9]{8})>", PcrePattern::CaseInsensitive);
  return pattern;
}

std::string RichTextAlphaUpdater::AlphaDigits(float alpha) {
  const float scaled = alpha * static_cast<float>(ColorMax);
  // NaN is sorted out first, because clamp lets it through and its conversion to int is undefined.
  // An alpha of 0.25 gives 63.75, cut to 63, which is 3 and 15: "3f".
  const int a =
      std::isnan(scaled) ? 0 : static_cast<int>(std::clamp(scaled, 0.0f, static_cast<float>(ColorMax)));
  static constexpr char kHex[] = "0123456789abcdef";
  return {kHex[a >> 4], kHex[a & 0xF]};
}

std::string RichTextAlphaUpdater::WithTagAlpha(const std::string& text, const std::string& digits) {
  std::string out = text;
  // Matches are found in `text` but replaced in `out`. Two characters replace two, so the offsets
  // of later matches stay right; digits of another length would shift them.
  RichColorReg().ForEachMatch(text, [&](const PcrePattern::Match& m) {
    // Characters 7 and 8 of the eight captured digits: the AA of #RRGGBBAA.
    out.replace(m.group[1].offset + 6, 2, digits);
  });
  return out;
}

void RichTextAlphaUpdater::OnEnable() {
  if (!Txt) Txt = GetComponent<engine::Text>();
  engine::Text* text = Txt.Get();
  if (text == nullptr) return;
  const engine::ObjectRef<RichTextAlphaUpdater> self(this);
  callbackId_ = text->RegisterDirtyVerticesCallback([self] {
    if (RichTextAlphaUpdater* updater = self.Get()) updater->OnVerticesDirty();
  });
  // Remembered apart from Txt, which is public and may point to another text by the time OnDisable
  // unregisters the callback.
  registeredOn_ = text;
}

void RichTextAlphaUpdater::OnDisable() {
  if (engine::Text* text = registeredOn_.Get()) text->UnregisterDirtyVerticesCallback(callbackId_);
  registeredOn_ = nullptr;
}

void RichTextAlphaUpdater::OnVerticesDirty() {
  engine::Text* text = Txt.Get();
  if (text == nullptr) return;
  // Setting the text from inside the notification raises no second one.
  text->SetText(WithTagAlpha(text->text(), AlphaDigits(text->alpha())));
}

void RichTextAlphaUpdater::ReadFields(const nlohmann::json& f, engine::DocumentReader& reader) {
  if (f.contains("Txt")) Txt = reader.Component<engine::Text>(f["Txt"]);
}

void RichTextAlphaUpdater::RemapReferences(const engine::CloneMap& map) { engine::Remap(Txt, map); }

}  // namespace quarle
