/*
 * Puts the string for a key into a Text component. Start, SetKey and Refresh go through Fetch,
 * which hands the look-up's answer to SetValue.
 */
#include "ui/ui_lang_text.h"

#include <nlohmann/json.hpp>

#include "engine/ui/ui_fields.h"
#include "shell/mgr.h"

namespace quarle {

void UILangText::Fetch() {
  // Both are tested because calling an empty std::function throws std::bad_function_call.
  if (Mgr::ILR != nullptr && LangSource) SetValue(LangSource(key));
}

void UILangText::Start() {
  textTarget = GetComponent<engine::Text>();
  Fetch();
}

void UILangText::SetKey(const std::string& value) {
  if (value == key) return;
  // Stored before Fetch, which reads the member to know what to look up.
  key = value;
  Fetch();
  if (textTarget) SetValue(Value());
}

std::string UILangText::Value() const {
  const engine::Text* t = textTarget.Get();
  return t != nullptr ? t->text() : std::string();
}

void UILangText::SetValue(const std::string& value) {
  if (!textTarget) textTarget = GetComponent<engine::Text>();
  if (engine::Text* t = textTarget.Get()) t->SetText(value);
}

void UILangText::Refresh() { Fetch(); }

void UILangText::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  key = f.value("key", key);
}

void UILangText::RemapReferences(const engine::CloneMap& map) { engine::Remap(textTarget, map); }

}  // namespace quarle
