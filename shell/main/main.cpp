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
#include "engine/core/time.h"
#include "engine/io/file_io.h"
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
  AppSetting::Init();
  line += " HTTPServer:" + AppSetting::HTTPServerURL();
  CLog::Sys({line});

  gameObject()->DontDestroyOnLoad();
  UpdatePersistentData();
}

void Main::InitGame() {
  SDKManager::Initilize();
  // The config reader's members of Quarle.Framework.dll, for the hot-fix code.
  ConfigUtils::RegisterInternalCalls();
  Mgr::Initialize();
  Mgr::UI->Initialize();
  // Not awaited: the start task runs on by itself, its errors logged by its stop callback.
  Mgr::Task->Run(StartTask(), [this](std::exception_ptr error) { StartTaskStopped(error); });
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

CTask<void> Main::StartTask() {
  // Does nothing after InitGame's call.
  SDKManager::Initilize();
  co_await Mgr::VersionCheck->Check();
  co_await Mgr::Assetbundle->Initialize();
  co_await Mgr::UI->InitializeUIRoot();
  loadingHotFix_ = true;
  co_await Mgr::ILR->Initialize();
  loadingHotFix_ = false;
  Mgr::ILR->StartMain();
  isStart = true;
}

void Main::StartTaskStopped(std::exception_ptr error) {
  if (!error) return;
  CLog::Error({ErrorText(error)});
  if (I != this || !loadingHotFix_) return;
  CLog::Sys({"The hot-fix code cannot load; the game quits with status " + std::to_string(HotFixLoadFailedStatus)});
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
  engine::FileIO::WriteAtomic(versionFile, app.ToString());
}

}  // namespace quarle
