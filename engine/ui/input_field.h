#pragma once
// A one-line text entry: the text it holds is shown in its text component, and the
// placeholder graphic is shown while it is empty. The player has no on-screen keyboard, so
// text arrives through SetText (game code, scripted input). Selecting the field focuses it;
// losing the selection (or DeactivateInputField) ends the edit.
//   {"type": "InputField", "fields": {"text": "", "textComponent": {"ref": "Text"},
//    "placeholder": {"ref": "Placeholder"}, "characterLimit": 12}}

#include <string>

#include "engine/core/object_ref.h"
#include "engine/ui/engine_event.h"
#include "engine/ui/selectable.h"

namespace quarle::engine {

class Text;

class InputField : public ComponentOf<InputField, Selectable> {
 public:
  InputField() = default;
  InputField(const InputField& other) = default;

  const std::string& text() const { return text_; }
  // Cut to `characterLimit` characters; onValueChanged runs when the text changes.
  void SetText(std::string value);
  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* graphic);
  int characterLimit = 0;  // characters (not bytes); 0: no limit

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit: onEndEdit runs with the text.
  void DeactivateInputField();

  EngineEvent<std::string> onValueChanged;
  EngineEvent<std::string> onEndEdit;

  void Start() override { Show(); }
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnDisable() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Show();

  std::string text_;
  ObjectRef<Text> textComponent_;
  ObjectRef<Graphic> placeholder_;
  bool focused_ = false;
};

}  // namespace quarle::engine
