#pragma once
// A text element that shows a text of the game's language table: the string for `key` as
// the hot-fix code's GetLang(key, -1) answers it. It fetches the string when it starts, when
// the key changes and on Refresh (UIMgr::RefreshLang after a change of language); before the
// hot-fix host exists the text is left as it is. The host installs the look-up (`LangSource`)
// when it is created, so the component needs nothing of the host's own code.
//   {"type": "UILangText", "fields": {"key": "login.title"}}

#include <functional>
#include <string>

#include "assets/ui_mgr.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/text.h"

namespace quarle {

class UILangText : public engine::ComponentOf<UILangText>, public ILangText {
 public:
  UILangText() = default;

  // The language table's string for a key (the hot-fix code's GetLang(key, -1)), asked only
  // while Mgr::ILR exists; empty until the host installs it.
  static inline std::function<std::string(const std::string& key)> LangSource;

  std::string key;
  engine::ObjectRef<engine::Text> textTarget;

  const std::string& Key() const { return key; }
  // A different key: stored, its string fetched and shown. The same key: nothing.
  void SetKey(const std::string& value);
  // The text element's text, "" without one.
  std::string Value() const;
  // Shows `value` in the text element (found first when none is held yet).
  void SetValue(const std::string& value);
  void Refresh() override;

  void Start() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // Fetches the string for `key` and shows it, when the hot-fix host exists.
  void Fetch();
};

}  // namespace quarle
