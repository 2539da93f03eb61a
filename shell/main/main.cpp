#include "shell/main/main.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "assets/ui_mgr.h"
#include "config/config_utils.h"
#include "engine/core/application.h"
#include "engine/core/document.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/core/time.h"
#include "engine/io/file_io.h"
#include "engine/log/engine_log.h"
#include "engine/text/trim.h"
#include "engine/text/version.h"
#include "hotfix/ilr_mgr.h"
#include "sdk/sdk_manager.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/mgr.h"
#include "tasks/c_task_extension.h"
#include "tasks/c_task_mgr.h"
#include "tasks/error_text.h"
#include "update/version_check_mgr.h"

namespace quarle {
namespace fs = std::filesystem;

void Main::Register() { engine::ComponentRegistry::Register<Main>("Main"); }

// A missing key keeps the field's current value: {"ReleaseTest": true} changes that one flag
// alone. A key holding a value of the wrong type throws.
void Main::ReadFields(const nlohmann::json& f, engine::DocumentReader&) {
  ReleaseTest = f.value("ReleaseTest", ReleaseTest);
  LoadAssetFromAssetBundle = f.value("LoadAssetFromAssetBundle", LoadAssetFromAssetBundle);
  EditorVerCheck = f.value("EditorVerCheck", EditorVerCheck);
  LoaddelayTest = f.value("LoaddelayTest", LoaddelayTest);
  ILRNotABTest = f.value("ILRNotABTest", ILRNotABTest);
  TestCutoutsHeight = f.value("TestCutoutsHeight", TestCutoutsHeight);
  TestOnekeyLogin = f.value("TestOnekeyLogin", TestOnekeyLogin);
}

void Main::Awake() {
  I = this;
  if (engine::Application::isEditor()) {
    AppSetting::IsRelease = ReleaseTest;
    AppSetting::LoaddelayTest = LoaddelayTest;
    AppSetting::ILRNotABTest = ILRNotABTest;
    AppSetting::EditorVerCheckt = EditorVerCheck;
    AppSetting::IsOnekeyLogin = TestOnekeyLogin;
    bundleFlag = LoadAssetFromAssetBundle;
  } else {
    AppSetting::IsRelease = true;
    AppSetting::ILRNotABTest = false;
    AppSetting::IsOnekeyLogin = false;
    LoadAssetFromAssetBundle = true;
    bundleFlag = true;
  }
  AssetBundleManager::SetLoadAssetFromAssetBundle(bundleFlag);

  std::string line = std::string("是否为发布版:") + (AppSetting::IsRelease ? "True" : "False") +
                     "   反射调用未绑定方法:" + (AppSetting::HotFixUnbound ? "True" : "False");
  // A channel that cannot be selected ends the creation step here.
  try {
    AppSetting::Init();
  } catch (const std::exception& e) {
    startError = e.what();
    throw;
  }
  line += " HTTPServer:" + AppSetting::HTTPServerURL();
  CLog::Sys({line});

  gameObject()->DontDestroyOnLoad();
  UpdatePersistentData();
}

void Main::Start() {
  // The creation step logged why no channel was chosen; without one nothing may start (no
  // version request, no device id sent to a server the channel does not name).
  if (!AppSetting::channel) return;
  InitGame();
}

void Main::InitGame() {
  SDKManager::Initilize();
  // The config reader's members of Quarle.Framework.dll, for the hot-fix code.
  ConfigUtils::RegisterInternalCalls();
  Mgr::Initialize();
  Mgr::UI->Initialize();
  // Not awaited: the start task runs on by itself; an error of any stage ends the whole start
  // and is kept for whoever reports how far the start got.
  const engine::ObjectRef<Main> self = this;
  Mgr::Task->Run(StartTask(), [self](std::exception_ptr error) {
    if (Main* main = self.Get())
      main->StartTaskStopped(error);
    else if (error)
      CLog::Error({ErrorText(error)});
  });
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

CTask<void> Main::StartTask() {
  // The stage is kept for whoever reports how far a start got (quarle play's closing line).
  // Does nothing after InitGame's call.
  SDKManager::Initilize();
  startStage = "the version check";
  co_await Mgr::VersionCheck->Check();
  if (VersionCheckMgr::planOnly) {
    // The check completed without a download to decide: the plan is that nothing is fetched.
    engine::EngineLog::Info("plan: nothing to download");
    VersionCheckMgr::planLogged = true;
    engine::Application::Quit();
    co_return;
  }
  startStage = "the asset bundle front";
  co_await Mgr::Assetbundle->Initialize();
  co_await StartCode();
}

CTask<void> Main::StartCode() {
  if (keptObjects_.empty()) keptObjects_ = ObjectsBeforeCode();
  startStage = "the UI root";
  co_await Mgr::UI->InitializeUIRoot();
  startStage = "the hot-fix load";
  loadingHotFix_ = true;
  co_await Mgr::ILR->Initialize();
  loadingHotFix_ = false;
  loadedAt_ = std::chrono::steady_clock::now();
  startStage = "the hot-fix entry point";
  Mgr::ILR->StartMain();
  isStart = true;
}

void Main::StartTaskStopped(std::exception_ptr error) {
  if (!error) return;
  const std::string text = ErrorText(error);
  CLog::Error({text});
  startError = text;
  if (I != this || !loadingHotFix_ || waitsForNewCode) return;
  CLog::Sys(
      {"The hot-fix code cannot load; the game quits with status " + std::to_string(HotFixLoadFailedStatus)});
  engine::Application::Quit(HotFixLoadFailedStatus);
}

void Main::Update() {
  if (!isStart) return;
  Mgr::ILR->CallHotFixMainUpdate(engine::Time::deltaTime());
  // Escape is the Android back key.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
    Mgr::ILR->Invoke(Mgr::ILR->HotFixClass, "BackPress");
}

void Main::OnApplicationFocus(bool focus) {
  // Losing focus is not forwarded; gaining it is, even before the entry point has run.
  if (focus && Mgr::ILR != nullptr) Mgr::ILR->Invoke(Mgr::ILR->HotFixClass, "OnFocus");
}

void Main::OnApplicationQuit() {
  if (Mgr::ILR != nullptr) Mgr::ILR->Invoke(Mgr::ILR->HotFixClass, "OnApplicationQuit");
}

void Main::OnDestroy() {
  Mgr::Dispose();
  if (I == this) I = nullptr;
}

void Main::UpdatePersistentData() {
  CLog::Log({"UpdatePersistentData..."});
  const fs::path data = engine::Application::persistentDataPath();
  const fs::path versionFile = data / "v";

  // A missing or unreadable version file counts as 0.0, so any application version above that
  // triggers the reset.
  engine::Version stored(0, 0);
  std::error_code ec;
  if (fs::exists(versionFile, ec)) {
    try {
      auto text = engine::FileIO::ReadText(versionFile);
      if (!text) throw std::runtime_error("cannot read " + versionFile.string());
      // Read as the managed file read reads it: without a byte-order mark, then trimmed.
      stored = engine::Version::Parse(engine::Trim(engine::WithoutByteOrderMark(*text)));
    } catch (const std::exception& e) {
      CLog::Error({"Read version file failed!", e.what()});
      stored = engine::Version(0, 0);
    }
  }
  const engine::Version app = engine::Version::Parse(engine::Application::version());
  // With 1.2 stored, application 1.3 goes on to the reset; 1.2 or 1.1 returns here and leaves both
  // the folders and the file untouched.
  if (!(app > stored)) return;

  const fs::path cache = engine::Application::bundleCachePath();
  if (fs::is_directory(cache, ec)) {
    CLog::Log({"Delete bundle cache directory: " + cache.string()});
    fs::remove_all(cache);
  }
  const fs::path platform = data / AppSetting::PlatformName();
  if (fs::is_directory(platform, ec)) {
    CLog::Log({"Delete hotfix directory..."});
    fs::remove_all(platform);
  }
  // Written last: a deletion that throws leaves the old version on disk, so the next start tries
  // the reset again.
  engine::FileIO::WriteAtomic(versionFile, app.ToString());
}

}  // namespace quarle
