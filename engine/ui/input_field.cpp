/*
 * Holds an edited string and keeps the text component and placeholder in step with it. A text
 * change is trimmed, stored and shown before listeners hear of it. Focus follows selection, and
 * deselecting or disabling the field ends the edit.
 */
#include "engine/ui/input_field.h"

#include <nlohmann/json.hpp>

#include "engine/ui/text.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

// The first `limit` UTF-8 characters of `s` (continuation bytes 10xxxxxx never start one).
std::string CutToCharacters(std::string s, int limit) {
  // Counts lead bytes and cuts before the first character over the limit. With limit 2, "aéb" (1 +
  // 2 + 1 bytes) is cut at byte 3 and keeps "aé".
  if (limit <= 0) return s;
  int characters = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (characters++ == limit) {
      s.resize(i);
      break;
    }
  }
  return s;
}

}  // namespace

void InputField::SetText(std::string value) {
  // Trimmed before the comparison, so extra characters past the limit raise no event.
  value = CutToCharacters(std::move(value), characterLimit);
  if (value == text_) return;
  text_ = std::move(value);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  Show();
}

void InputField::SetPlaceholder(Graphic* graphic) {
  placeholder_ = graphic;
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent_.Get()) t->SetText(text_);
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (IsInteractable() && isActiveAndEnabled()) focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so a listener that deactivates the field again does not
  // trigger a second onEndEdit.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  Selectable::ReadFields(f, reader);
  characterLimit = f.value("characterLimit", characterLimit);
  // Needs the limit read just above. No event is raised; Start shows the text later.
  text_ = CutToCharacters(f.value("text", text_), characterLimit);
  if (f.contains("textComponent")) textComponent_ = reader.Component<Text>(f["textComponent"]);
  if (f.contains("placeholder")) placeholder_ = reader.Component<Graphic>(f["placeholder"]);
}

void InputField::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  Remap(textComponent_, map);
  Remap(placeholder_, map);
}

}  // namespace quarle::engine
