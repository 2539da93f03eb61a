/*
 * Gathers the screens' separate Register calls behind one function, so start-up needs a single
 * call.
 */
#include "update/update_components.h"

#include "update/ui_loading.h"
#include "update/user_privacy_ui.h"
#include "update/version_check_ui.h"

namespace quarle {

void RegisterUpdateComponents() {
  VersionCheckUI::Register();
  UILoading::Register();
  UserPrivacyUI::Register();
}

}  // namespace quarle
