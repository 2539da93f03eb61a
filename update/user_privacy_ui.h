#pragma once
// The user-agreement dialog: two buttons open the agreement and the privacy policy in the
// native web view, "agree" remembers the answer (stored setting "UserPrivacy" = 1), runs
// the action given to Confirm and removes the dialog, "reject" quits. The framework never
// opens it itself; the hot-fix code or an edition's start-up does.
//
//   dialog->Confirm([] { StartLogin(); });

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/button.h"

namespace quarle {

class UserPrivacyUI : public engine::ComponentOf<UserPrivacyUI> {
 public:
  engine::ObjectRef<engine::Button> btnUser;
  engine::ObjectRef<engine::Button> btnPrivate;
  engine::ObjectRef<engine::Button> btnAgree;
  engine::ObjectRef<engine::Button> btnReject;
  std::function<void()> confirmCB;

  // The pages, on the maker's privacy host (a build setting).
  static std::string UserAgreementUrl();
  static std::string PrivacyPolicyUrl();

  // Stores the action to run once the player agrees.
  void Confirm(std::function<void()> confirmcb) { confirmCB = std::move(confirmcb); }

  void btnUser_Click();
  void btnPrivate_Click();
  // Stores the answer, runs confirmCB, then destroys the dialog's object at once.
  void btnAgree_Click();
  void btnReject_Click();

  // Attaches the four buttons' handlers.
  void Awake() override;
  // The buttons by name, each {"ref": "path under the object"}.
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;

  static void Register();
};

}  // namespace quarle
