// The version check: the screen, the version request and the application version test.
// The resource lists and the decision are in version_check_lists.cpp, the download scheduler
// in version_check_update.cpp and the package update in version_check_apk.cpp.

#include "update/version_check_mgr.h"

#include "assets/e_ui_anim.h"
#include "assets/ui_mgr.h"
#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/io/resources.h"
#include "engine/net/web_request.h"
#include "engine/text/composite_format.h"
#include "engine/text/culture_compare.h"
#include "engine/tween/tween_shortcuts.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/log.h"
#include "shell/mgr.h"
#include "tasks/c_task_extension.h"
#include "tasks/waits.h"
#include "update/reply_bounds.h"
#include "update/transport_error.h"
#include "update/update_leftovers.h"
#include "update/ver_check_lang.h"

namespace quarle {

// Check() puts up the screen, starts ValidationVersion() detached and then polls
// isUpdateCheckComplete, so the end of one step does not by itself let the start task go on.
// ValidationVersion() fetches the server's answer into remoteVersion, tests the application
// version first and the resource version second, and either finishes with the stored list or hands
// over to loadRemoteABFiles(). A failed step ends its coroutine and leaves a dialog behind, whose
// confirm action starts a fresh run. The remaining methods drive the screen through checkUI and
// tolerate its absence.
VersionCheckMgr::~VersionCheckMgr() = default;

// The limit itself still counts as K: 1048576 gives "1024.00K", while 1572864 is divided by 1024 *
// 1024 and gives "1.50M".
std::string VersionCheckMgr::getSizeString(std::uint64_t size) {
  // Single precision, as the screen has always shown it.
  if (size <= 1048576) return engine::Format("{0:f2}K", {static_cast<float>(size) * 0.0009765625f});
  return engine::Format("{0:f2}M", {static_cast<float>(size) * 9.536743e-7f});
}

// The base URL must bring its own trailing slash, since none is inserted here. Without a channel
// the parameter is still sent, with an empty value.
std::string VersionCheckMgr::GetVersionUrl() {
  const std::string url = AppSetting::HTTPServerURL() +
                          "VersionServer/Version?v=" + engine::Application::version() +
                          "&pf=Android&channel=" + (AppSetting::channel ? AppSetting::channel->name : "") +
                          "&deviceId=" + engine::Application::deviceUniqueIdentifier();
  CLog::Log({"VersionUrl: " + url});
  return url;
}

// Equal versions are not older, so an installed "1.2.0" against a remote "1.2.0" gives false.
bool VersionCheckMgr::IsOlderApp(const std::string& installed, const std::optional<std::string>& remote) {
  return remote && engine::CultureCompare(installed, *remote) < 0;
}

CTask<void> VersionCheckMgr::Check() {
  Log::Debug({"Start version check..."});
  // A write that a kill cut short leaves its temporary file beside the target for good.
  if (const int swept = UpdateLeftovers::SweepTemporaryFiles(AppSetting::PersistentDataPath()))
    CLog::Log({"Removed " + std::to_string(swept) + " temporary files of an interrupted update"});
  if (engine::GameObject* screen = engine::Resources::Instantiate(kScreenTemplate)) {
    screen->SetActive(true);
    checkUI = screen->GetComponent<VersionCheckUI>();
    if (Mgr::UI != nullptr && Mgr::UI->canvas)
      screen->transform()->SetParent(Mgr::UI->canvas->transform(), false);
    // With zero offsets the screen's rectangle coincides with its anchors, whatever offsets the
    // template was saved with.
    if (engine::RectTransform* rect = screen->rectTransform()) {
      rect->SetOffsetMin({0, 0});
      rect->SetOffsetMax({0, 0});
    }
    screen->transform()->SetLocalScale({1, 1, 1});
    screen->transform()->SetLocalPosition({0, 0, 0});
  }
  // Every failure of the check waits on a dialog of this screen: without it the check would
  // wait for ever with nothing on screen.
  if (checkUI == nullptr) {
    // This also covers a template that was instantiated but carries no VersionCheckUI component,
    // as checkUI is then null too.
    const std::string error = "Version check screen missing: " + kScreenTemplate;
    CLog::Error({error});
    throw std::runtime_error(error);
  }
  co_await RoutineBase::WaitForNextFrame();
  SetVersion(0);
  SetPhase(Phase::Initial);
  if (AppSetting::IsRelease || (engine::Application::isEditor() && AppSetting::EditorVerCheckt)) {
    // Awaiting the step directly would not do: it returns as soon as it has opened a dialog or
    // passed the work on, long before the check is over. Only the flag polled below marks the end,
    // across any number of retries.
    CTaskExtension::Run(ValidationVersion());
    co_await RoutineBase::WaitUntil([this] { return isUpdateCheckComplete; });
  }
  SetPhase(Phase::InitResource);
  co_await RoutineBase::WaitForNextFrame();
}

// The started coroutine keeps using this manager after the call returns, so the manager must
// outlive it.
void VersionCheckMgr::RunDetached(CTask<void> (VersionCheckMgr::*step)()) {
  CTaskExtension::Run((this->*step)());
}

CTask<void> VersionCheckMgr::ValidationVersion() {
  if (!AppSetting::IsVersionCheck) {
    // Defaults replace any earlier answer, and the code after this branch then runs as it does
    // after a real reply. The AppSetting values copied from a reply are left as they were.
    remoteVersion = VersionInfo{};
    CLog::Error({"Not Version Check!"});
  } else {
    const std::string requestUrl = GetVersionUrl();
    // The dialog calls this after the coroutine has ended, so it captures only the manager and no
    // local. alert may capture by reference because it is called only while the coroutine runs.
    const auto retry = [this] { RunDetached(&VersionCheckMgr::ValidationVersion); };
    const auto alert = [&](const std::string& text) {
      if (checkUI) checkUI->Confirm(retry, nullptr, text, VerCheckLang::ErrorTitle(), true);
    };
    // The list's digests vouch for every bundle, the hot-fix assembly among them, so on a
    // production channel they must arrive authenticated. No channel is never a development one.
    const bool production = !AppSetting::channel || AppSetting::channel->isProduction();
    // rfind with position 0 is a prefix test, and a case-sensitive one. It comes before the
    // request is built, so nothing is sent to a refused address.
    if (production && requestUrl.rfind("https://", 0) != 0) {
      CLog::Error(
          {"URL Error[" + requestUrl + "]:a production channel asks its version server over https only "});
      alert(VerCheckLang::Request_Version_Error());
      co_return;
    }
    auto request = engine::WebRequest::Post(requestUrl, std::string(), "");
    // The limit has to be in place before Send() starts the transfer.
    request->SetMaxBodyBytes(kMaxReplyBytes);
    request->Send();
    co_await *request;
    const std::string text = request->text();
    CLog::Log({"text", LogExcerpt(text)});
    const std::string error = TransportError(*request);
    // The server can also report failure in a reply that arrived intact, so the body is compared
    // as well as the transport result. Both cases offer the same retry.
    if (!error.empty() || text == VersionInfo::kErrorReply) {
      CLog::Error({"URL Error[" + requestUrl + "]:" + error + " "});
      alert(VerCheckLang::Request_Version_Error());
      co_return;
    }
    // A reply is accepted only if info is set and fault stays empty. The tests below run in order,
    // and a later failure overwrites the text of an earlier one.
    std::optional<VersionInfo> info;
    std::string fault;
    try {
      info = VersionInfo::FromJson(text);
      if (info && !info->ResURL) fault = "the version reply has no ResURL";
      if (info && info->ResURL && production && info->ResURL->rfind("https://", 0) != 0)
        fault = "a production channel takes its resources over https only, not from " + *info->ResURL;
      // The package that would be fetched and handed to the installer is held to the same rule.
      if (info && production && info->IsAPPDownLoad && IsOlderApp(engine::Application::version(), info->AppVersion) &&
          info->AppDownloadURL.value_or(std::string()).rfind("https://", 0) != 0)
        fault = "a production channel downloads its package over https only, not from " +
                info->AppDownloadURL.value_or(std::string());
    } catch (const std::exception& e) {
      // A parse failure becomes an ordinary fault, so it ends in the retry dialog instead of
      // leaving this detached coroutine as an exception.
      fault = e.what();
    }
    if (!fault.empty()) CLog::Error({"Version reply refused: " + fault});
    if (!info || !fault.empty()) {
      alert(VerCheckLang::Version_Platform_Error());
      co_return;
    }
    // Stored only after every test has passed, so a refused reply leaves the previous
    // remoteVersion untouched.
    remoteVersion = std::move(*info);
    remoteVersion.NormaliseResURL();
    AppSetting::ApkState = remoteVersion.ApkState;
    AppSetting::IsForcedUpdate = remoteVersion.IsForcedUpdate;
    AppSetting::ServState = remoteVersion.ServState;
    AppSetting::HTTPLoginURL = remoteVersion.LoginUrl.value_or(std::string());
    AppSetting::IsAPPDownLoad = remoteVersion.IsAPPDownLoad;
  }

  // This precedes all resource work. Both dialogs below return without setting
  // isUpdateCheckComplete, which keeps Check() waiting. An older application with neither flag set
  // goes on to the resource check.
  if (IsOlderApp(engine::Application::version(), remoteVersion.AppVersion)) {
    // The dialog actions copy this string, because they run after this coroutine's frame is gone.
    const std::string downloadUrl = remoteVersion.AppDownloadURL.value_or(std::string());
    if (AppSetting::IsAPPDownLoad) {
      if (checkUI)
        checkUI->Confirm(
            [this, downloadUrl] {
              if (checkUI && checkUI->downloadSlider) checkUI->downloadSlider->gameObject()->SetActive(true);
              DownloadApk(downloadUrl, engine::Application::persistentDataPath() + "/quarle.apk");
            },
            nullptr, VerCheckLang::Version_Download(), VerCheckLang::ErrorTitle(), true);
      co_return;
    }
    if (AppSetting::IsForcedUpdate) {
      if (checkUI)
        checkUI->Confirm(
            [downloadUrl] {
              // Without a download address the confirm button just quits.
              if (!downloadUrl.empty()) engine::Application::OpenURL(downloadUrl);
              engine::Application::Quit();
            },
            nullptr, VerCheckLang::Version_Low(), VerCheckLang::ErrorTitle(), true);
      co_return;
    }
  }

  co_await loadPersistentABFiles();
  if (persistentABRes) SetVersion(persistentABRes->Version);
  CLog::Log({"检查热更"});
  if (persistentABRes) {
    CLog::Log({"当前版本号---" + std::to_string(persistentABRes->Version) + "热更新的版本号---" +
               std::to_string(remoteVersion.ResVersion)});
    // A local list newer than the server's also counts as current: local 12 against remote 12 or
    // 11 finishes here, against remote 13 it goes on. Without a local list the remote one is
    // always loaded.
    if (persistentABRes->Version >= remoteVersion.ResVersion) {
      CLog::Log({"设置更新完成"});
      SetComplate(*persistentABRes);
      co_return;
    }
  }
  CLog::Log({"开始加载远程版本信息"});
  if (persistentABRes)
    CLog::Log({"persistentABRes" + std::to_string(persistentABRes->Version) + "remoteVersion" +
               std::to_string(remoteVersion.ResVersion)});
  RunDetached(&VersionCheckMgr::loadRemoteABFiles);
}

// --- the screen ---

void VersionCheckMgr::SetPhase(Phase value) {
  static const char* const kNames[] = {"Initial", "InitResource", "PreloadData", "PreloadAssets", "Finish"};
  const auto index = static_cast<std::int32_t>(value);
  // The range test keeps a value cast from outside the enum from reading past kNames; its number
  // is logged instead.
  CLog::Log({"Loading:", index >= 0 && index < 5 ? kNames[index] : std::to_string(index)});
  switch (value) {
    case Phase::Initial:
      // The bar is set to empty at once, so the following glide to 0.1 starts from zero and not
      // from where an earlier phase left it.
      SetValue(0.0f, 0.0f);
      SetInfo(VerCheckLang::CheckResInfo(), 0.1f, 0.3f);
      break;
    case Phase::InitResource:
      SetInfo(VerCheckLang::InitRes(), 0.3f, 0.3f);
      break;
    case Phase::PreloadData:
      SetInfo(VerCheckLang::ConfigInit(), 0.6f, 3.0f);
      break;
    case Phase::PreloadAssets:
      // The slow glide stops short of the end, leaving the last step for Finish to fill at once.
      SetValue(0.95f, 5.0f);
      break;
    case Phase::Finish:
      SetValue(1.0f, 0.0f);
      break;
  }
}

void VersionCheckMgr::SetTitle(const std::string& title) {
  if (checkUI && checkUI->txtInfo) checkUI->txtInfo->SetText(title);
}

// The image covers the bar, so its fill is the part not yet done: val 0.3 leaves a fill of 0.7. An
// estimate of exactly 0 sets the value directly; any other is the length of the tween.
void VersionCheckMgr::SetValue(float val, float estimate) {
  if (!checkUI || !checkUI->progress) return;
  engine::Image* cover = checkUI->progress.Get();
  // An earlier tween still running would go on writing the fill amount and fight the new value.
  engine::DOKill(cover);
  if (estimate == 0.0f)
    cover->SetFillAmount(1.0f - val);
  else
    engine::DOFillAmount(cover, 1.0f - val, estimate);
}

// An absent title keeps the text on screen, whereas an empty string would clear it.
void VersionCheckMgr::SetInfo(const std::optional<std::string>& title, float val, float estimate) {
  if (title) SetTitle(*title);
  SetValue(val, estimate);
}

void VersionCheckMgr::SetVersion(std::int32_t resVersion) {
  if (!checkUI || !checkUI->txtVersion) return;
  std::string text = engine::Application::version();
  if (resVersion > 0) text += "." + std::to_string(resVersion);
  checkUI->txtVersion->SetText(text);
}

// With no action attached, confirming only closes the dialog and retries nothing. Confirm() drops
// the message if another dialog is already open.
void VersionCheckMgr::ShowError(const std::string& error) {
  if (checkUI) checkUI->Confirm(nullptr, nullptr, error, std::string(), true);
}

CTask<void> VersionCheckMgr::Close() {
  co_await RoutineBase::WaitForSeconds(0.3f);
  // The fade is awaited because Dispose() destroys the object being animated. Without the UI
  // manager the fade is skipped and the screen still goes.
  if (checkUI && Mgr::UI != nullptr) co_await Mgr::UI->UIAnim(checkUI->gameObject(), EUIAnim::FadeOut);
  Dispose();
}

void VersionCheckMgr::Dispose() {
  // Clearing checkUI afterwards makes a repeated call do nothing, and turns later calls to the
  // screen methods into no-ops.
  if (VersionCheckUI* ui = checkUI.Get()) engine::Object::DestroyImmediate(ui->gameObject());
  checkUI = nullptr;
  // Assets are shared and freed when their last holder lets go: with the screen gone,
  // nothing of it stays loaded.
}

}  // namespace quarle
