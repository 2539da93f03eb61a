/*
 * Wires the dialog's four buttons through one table, kButtons, which ReadFields, RemapReferences
 * and Awake all walk. The references have to be in place before Awake, which attaches handlers
 * only to buttons it finds set. A click then opens a page, quits, or, on agreement, stores the
 * answer, runs the action and destroys the dialog.
 */
#include "update/user_privacy_ui.h"

#include <utility>

#include "build_settings.h"
#include "engine/core/document.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/ui_fields.h"
#include "ui/utils.h"
#include "update/field_refs.h"

namespace quarle {

std::string UserPrivacyUI::UserAgreementUrl() {
  // No slash is added between the two parts, so PRIVACY_HOST has to end with one.
  return std::string(build::PRIVACY_HOST) + "privacy-policy/com.orvane.vantor2/user_agreement.html";
}

std::string UserPrivacyUI::PrivacyPolicyUrl() {
  return std::string(build::PRIVACY_HOST) + "privacy-policy/com.orvane.vantor2/privacy_policy.html";
}

namespace {

// Each button's field and its click handler.
struct ButtonSlot {
  const char* key;
  engine::ObjectRef<engine::Button> UserPrivacyUI::*button;
  void (UserPrivacyUI::*click)();
};

// A new button needs a row here; without one it is neither read, remapped nor given a handler.
constexpr ButtonSlot kButtons[] = {
    {"btnUser", &UserPrivacyUI::btnUser, &UserPrivacyUI::btnUser_Click},
    {"btnPrivate", &UserPrivacyUI::btnPrivate, &UserPrivacyUI::btnPrivate_Click},
    {"btnAgree", &UserPrivacyUI::btnAgree, &UserPrivacyUI::btnAgree_Click},
    {"btnReject", &UserPrivacyUI::btnReject, &UserPrivacyUI::btnReject_Click},
};

}  // namespace

void UserPrivacyUI::Awake() {
  for (const ButtonSlot& slot : kButtons)
    if (engine::Button* button = (this->*slot.button).Get())
      button->onClick.AddListener([this, click = slot.click] { (this->*click)(); });
}

void UserPrivacyUI::btnUser_Click() { Utils::ShowViewView(UserAgreementUrl(), "用户协议"); }

void UserPrivacyUI::btnPrivate_Click() { Utils::ShowViewView(PrivacyPolicyUrl(), "隐私政策"); }

void UserPrivacyUI::btnAgree_Click() {
  // SetInt writes the stored settings through to their file: the answer is saved already.
  engine::PlayerPrefs::SetInt("UserPrivacy", 1);
  // The action may be empty, and the dialog still closes. It must not destroy the dialog itself,
  // because gameObject() is called on this component right afterwards.
  if (confirmCB) confirmCB();
  // Last: the dialog and this component are gone after it.
  engine::Object::DestroyImmediate(gameObject());
}

void UserPrivacyUI::btnReject_Click() { Utils::ApplicationQuit(); }

void UserPrivacyUI::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  for (const ButtonSlot& slot : kButtons) ReadRef(fields, reader, slot.key, this->*slot.button);
}

void UserPrivacyUI::RemapReferences(const engine::CloneMap& map) {
  for (const ButtonSlot& slot : kButtons) engine::Remap(this->*slot.button, map);
}

void UserPrivacyUI::Register() { engine::ComponentRegistry::Register<UserPrivacyUI>("UserPrivacyUI"); }

}  // namespace quarle
