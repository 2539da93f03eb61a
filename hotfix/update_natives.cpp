// Internal calls of Quarle.Native.UpdateNative: the version check screen as the hot-fix code
// drives it after the update (texts, progress bar, version line, alerts), the user-agreement
// dialog's action, the native web view and quitting.
#include <mono/metadata/object.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/hot_fix_listener.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/mgr.h"
#include "ui/utils.h"
#include "update/user_privacy_ui.h"
#include "update/version_check_mgr.h"

namespace quarle {
namespace {

VersionCheckMgr& VersionCheck() {
  if (Mgr::VersionCheck == nullptr) throw std::logic_error("Mgr.VersionCheck has not been created");
  return *Mgr::VersionCheck;
}

void SetTitle(MonoString* title) {
  NativeCall([&] { VersionCheck().SetTitle(TextOf(title)); });
}

void SetValue(float val, float estimate) {
  NativeCall([&] { VersionCheck().SetValue(val, estimate); });
}

// A null title leaves the information line as it is.
void SetInfo(MonoString* title, float val, float estimate) {
  NativeCall([&] {
    VersionCheck().SetInfo(title != nullptr ? std::optional(TextOf(title)) : std::nullopt, val, estimate);
  });
}

void SetVersion(std::int32_t resVersion) {
  NativeCall([&] { VersionCheck().SetVersion(resVersion); });
}

void ShowError(MonoString* error) {
  NativeCall([&] { VersionCheck().ShowError(TextOf(error)); });
}

// The agreement runs the action from a button's click: an error in it is logged there.
void UserPrivacyConfirm(std::int32_t id, MonoObject* confirmcb) {
  NativeCall([&] {
    UserPrivacyUI& dialog = LiveObject<UserPrivacyUI>(id, "UserPrivacyUI.Confirm");
    if (confirmcb == nullptr) {
      dialog.Confirm(nullptr);
      return;
    }
    dialog.Confirm([call = DelegateAdapters::Take<void()>(confirmcb)] {
      GuardedHotFixCall("UserPrivacyUI's confirm action", call);
    });
  });
}

void ShowViewView(MonoString* url, MonoString* title) {
  NativeCall([&] { Utils::ShowViewView(TextOf(url), TextOf(title)); });
}

void ApplicationQuit() {
  NativeCall([] { Utils::ApplicationQuit(); });
}

}  // namespace

void RegisterUpdateNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<UserPrivacyUI>("UserPrivacyUI");
  const std::string prefix = "Quarle.Native.UpdateNative::";
  ClrRuntime::AddInternalCall(prefix + "SetTitle", &SetTitle);
  ClrRuntime::AddInternalCall(prefix + "SetValue", &SetValue);
  ClrRuntime::AddInternalCall(prefix + "SetInfo", &SetInfo);
  ClrRuntime::AddInternalCall(prefix + "SetVersion", &SetVersion);
  ClrRuntime::AddInternalCall(prefix + "ShowError", &ShowError);
  ClrRuntime::AddInternalCall(prefix + "UserPrivacyConfirm", &UserPrivacyConfirm);
  ClrRuntime::AddInternalCall(prefix + "ShowViewView", &ShowViewView);
  ClrRuntime::AddInternalCall(prefix + "ApplicationQuit", &ApplicationQuit);
}

}  // namespace quarle
