// Internal calls of Quarle.Native.UpdateNative: the version check screen as the hot-fix code
// drives it after the update (texts, progress bar, version line, alerts, its dialog), the
// version reply and resource lists, the package download, the screen's texts, the
// user-agreement dialog's action, the native web view and quitting.
#include <mono/metadata/object.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/clr/clr_runtime.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/framework_classes.h"
#include "hotfix/hot_fix_listener.h"
#include "hotfix/hot_fix_tasks.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/mgr.h"
#include "ui/utils.h"
#include "update/ab_res_info.h"
#include "update/user_privacy_ui.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"
#include "update/version_check_ui.h"

namespace quarle {
namespace {

template <typename F>
auto ResListCall(F&& body) noexcept -> std::invoke_result_t<F> {
  try {
    return body();
  } catch (const ABResError& e) {
    RaiseCorlibException("System", "FormatException", e.what());
  } catch (...) {
    RaiseInManaged(std::current_exception());
  }
  return nullptr;
}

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

// The reply as JSON, for JsonMapper to map onto the managed record.
MonoString* RemoteVersion() {
  return NativeCall([] {
    const VersionInfo& info = VersionCheck().remoteVersion;
    nlohmann::json reply = {{"ResVersion", info.ResVersion},
                            {"IsForcedUpdate", info.IsForcedUpdate},
                            {"IsAPPDownLoad", info.IsAPPDownLoad},
                            {"ApkState", info.ApkState},
                            {"ServState", info.ServState}};
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {
        {"Platform", &info.Platform},
        {"AppVersion", &info.AppVersion},
        {"ResURL", &info.ResURL},
        {"AppDownloadURL", &info.AppDownloadURL},
        {"LoginUrl", &info.LoginUrl}};
    for (const auto& [key, text] : texts)
      if (*text) reply[key] = **text;
    return ManagedText(reply.dump());
  });
}

void DownloadApk(MonoString* url, MonoString* path) {
  NativeCall([&] { VersionCheck().DownloadApk(TextOf(url), TextOf(path)); });
}

void InstallApk(MonoString* apkPath) {
  NativeCall([&] { VersionCheck().InstallApk(TextOf(apkPath)); });
}

MonoObject* CheckUI() {
  return NativeCall([] { return FrameworkClasses::Wrap(VersionCheck().checkUI.Get()); });
}

// Actions the framework runs from a button's click: an error in one is logged there.
std::function<void()> Action(MonoObject* action, const char* what) {
  if (action == nullptr) return nullptr;
  return [call = DelegateAdapters::Take<void()>(action), what] { GuardedHotFixCall(what, call); };
}

void Confirm(std::int32_t id, MonoObject* confirmcb, MonoObject* cancelcb, MonoString* content,
             MonoString* title, MonoBoolean isAlert) {
  NativeCall([&] {
    LiveObject<VersionCheckUI>(id, "VersionCheckUI.Confirm")
        .Confirm(Action(confirmcb, "VersionCheckUI's confirm action"),
                 Action(cancelcb, "VersionCheckUI's cancel action"), TextOf(content), TextOf(title),
                 isAlert != 0);
  });
}

void* CloseConfirm(std::int32_t id, MonoObject* action, std::uint64_t* taskId) {
  return NativeCall([&] {
    VersionCheckUI& ui = LiveObject<VersionCheckUI>(id, "VersionCheckUI.CloseConfirm");
    return HotFixTasks::Hand(ui.CloseConfirm(Action(action, "VersionCheckUI's close action")), taskId);
  });
}

void UserPrivacyConfirm(std::int32_t id, MonoObject* confirmcb) {
  NativeCall([&] {
    LiveObject<UserPrivacyUI>(id, "UserPrivacyUI.Confirm")
        .Confirm(Action(confirmcb, "UserPrivacyUI's confirm action"));
  });
}

// A resource list as [Version, VersionData, entry, entry ...], each entry in the five-field
// form; a list that cannot be read raises FormatException with the list's fault.
MonoArray* ReadResList(MonoString* text, MonoBoolean isStreaming) {
  return ResListCall([&] {
    const ABResInfo list(TextOf(text), isStreaming != 0);
    std::vector<std::string> parts = {std::to_string(list.Version), list.VersionData};
    for (const ABResFile& file : list.Files()) parts.push_back(file.GetFileString());
    return ManagedTexts(parts);
  });
}

// One entry line in the five-field form, or null for a line the list skips.
MonoString* ReadResLine(MonoString* infoStr, MonoBoolean isStreaming, std::int32_t headerVersion) {
  return ResListCall([&]() -> MonoString* {
    ABResInfo list;
    list.Version = headerVersion;
    list.setFileInfo(TextOf(infoStr), isStreaming != 0);
    return list.Files().empty() ? nullptr : ManagedText(list.Files().front().GetFileString());
  });
}

MonoString* GetLang(MonoString* key, MonoString* defVal) {
  return NativeCall([&] { return ManagedText(VerCheckLang::GetLang(TextOf(key), TextOf(defVal))); });
}

// A text of the screen by its property's name.
MonoString* LangText(MonoString* property) {
  static const std::map<std::string, std::string (*)()> kTexts = {
      {"InitRes", &VerCheckLang::InitRes},
      {"CheckResInfo", &VerCheckLang::CheckResInfo},
      {"Confirm", &VerCheckLang::Confirm},
      {"Cancel", &VerCheckLang::Cancel},
      {"ErrorTitle", &VerCheckLang::ErrorTitle},
      {"Request_Version_Error", &VerCheckLang::Request_Version_Error},
      {"Version_Platform_Error", &VerCheckLang::Version_Platform_Error},
      {"Version_Low", &VerCheckLang::Version_Low},
      {"Version_Download", &VerCheckLang::Version_Download},
      {"Version_Update_Download", &VerCheckLang::Version_Update_Download},
      {"Version_Download_Complete", &VerCheckLang::Version_Download_Complete},
      {"Version_Update", &VerCheckLang::Version_Update},
      {"Version_Update_Complate", &VerCheckLang::Version_Update_Complate},
      {"Version_Update_Confirm_Title", &VerCheckLang::Version_Update_Confirm_Title},
      {"Version_Update_Confirm_Content", &VerCheckLang::Version_Update_Confirm_Content},
      {"ConfigInit", &VerCheckLang::ConfigInit},
      {"ConfigInit_Error", &VerCheckLang::ConfigInit_Error},
      {"Version_Update_Error", &VerCheckLang::Version_Update_Error},
      {"Version_Update_SaveError", &VerCheckLang::Version_Update_SaveError},
      {"Version_Update_MD5Error", &VerCheckLang::Version_Update_MD5Error},
  };
  return NativeCall([&] {
    const auto found = kTexts.find(TextOf(property));
    if (found == kTexts.end()) throw std::invalid_argument("VerCheckLang has no text " + TextOf(property));
    return ManagedText(found->second());
  });
}

std::int32_t GetLangType() { return static_cast<std::int32_t>(VerCheckLang::defaultLangType); }
void SetLangType(std::int32_t type) {
  VerCheckLang::defaultLangType = static_cast<VerCheckLang::EVLangType>(type);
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
  ManagedComponentTypes::Register<VersionCheckUI>("VersionCheckUI");
  const std::string prefix = "Quarle.Native.UpdateNative::";
  ClrRuntime::AddInternalCall(prefix + "SetTitle", &SetTitle);
  ClrRuntime::AddInternalCall(prefix + "SetValue", &SetValue);
  ClrRuntime::AddInternalCall(prefix + "SetInfo", &SetInfo);
  ClrRuntime::AddInternalCall(prefix + "SetVersion", &SetVersion);
  ClrRuntime::AddInternalCall(prefix + "ShowError", &ShowError);
  ClrRuntime::AddInternalCall(prefix + "RemoteVersion", &RemoteVersion);
  ClrRuntime::AddInternalCall(prefix + "DownloadApk", &DownloadApk);
  ClrRuntime::AddInternalCall(prefix + "InstallApk", &InstallApk);
  ClrRuntime::AddInternalCall(prefix + "CheckUI", &CheckUI);
  ClrRuntime::AddInternalCall(prefix + "Confirm", &Confirm);
  ClrRuntime::AddInternalCall(prefix + "CloseConfirm", &CloseConfirm);
  ClrRuntime::AddInternalCall(prefix + "UserPrivacyConfirm", &UserPrivacyConfirm);
  ClrRuntime::AddInternalCall(prefix + "ReadResList", &ReadResList);
  ClrRuntime::AddInternalCall(prefix + "ReadResLine", &ReadResLine);
  ClrRuntime::AddInternalCall(prefix + "GetLang", &GetLang);
  ClrRuntime::AddInternalCall(prefix + "LangText", &LangText);
  ClrRuntime::AddInternalCall(prefix + "GetLangType", &GetLangType);
  ClrRuntime::AddInternalCall(prefix + "SetLangType", &SetLangType);
  ClrRuntime::AddInternalCall(prefix + "ShowViewView", &ShowViewView);
  ClrRuntime::AddInternalCall(prefix + "ApplicationQuit", &ApplicationQuit);
}

}  // namespace quarle
