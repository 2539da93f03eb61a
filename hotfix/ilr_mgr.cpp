#include "hotfix/ilr_mgr.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "assets/bundle_names.h"
#include "assets/loaded_asset_bundle.h"
#include "assets/stored_bundles.h"
#include "engine/clr/clr_arguments.h"
#include "engine/clr/clr_error.h"
#include "engine/core/assets.h"
#include "engine/io/player_prefs.h"
#include "engine/jobs/md5_file_job.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"
#include "engine/text/url_path.h"
#include "hotfix/hot_fix_tasks.h"
#include "hotfix/ilr_helper.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/log.h"
#include "shell/mgr.h"
#include "ui/ui_lang_text.h"

namespace quarle {
namespace {

using engine::ClrValue;

std::string Describe(const engine::ClrRuntimeOptions& options) {
  std::string text = engine::ClrExecutionName(options.execution);
  text += options.symbols || options.debuggerAgent ? ", symbols" : ", no symbols";
  if (options.debuggerAgent) text += ", debugger agent on 127.0.0.1:" + std::to_string(options.debuggerPort);
  return text;
}

// The text form of a result, as the hot-fix code would write it.
std::string TextForm(const ClrValue& value) {
  switch (value.Kind()) {
    case engine::ClrValueKind::String:
      return value.AsString();
    case engine::ClrValueKind::Object:
      return value.AsObject().ToString();
    default:
      return engine::ClrObject(engine::ClrArguments::Box(value)).ToString();
  }
}

}  // namespace

ILRMgr::ILRMgr() {
  UILangText::LangSource = [](const std::string& key) { return Mgr::ILR->CallHotFixGetLang(key, -1); };
}

ILRMgr::~ILRMgr() {
  if (Mgr::ILR == this) Mgr::ILR = nullptr;
}

CTask<void> ILRMgr::Initialize() {
  co_await loadHotFixAssembly();
  InitializeInterpreter(getIsDebug());
}

bool ILRMgr::getIsDebug() const {
  if (!AppSetting::channel) throw std::logic_error("no channel is selected (AppSetting.Init has not run)");
  return !AppSetting::channel->isProduction();
}

bool ILRMgr::UsesDevelopmentFolder() { return !AppSetting::IsRelease || AppSetting::ILRNotABTest; }

void ILRMgr::ConfigureRuntime(bool isDebug) {
  engine::ClrRuntimeOptions options;
  options.execution = Execution;
  options.symbols = isDebug;
  options.debuggerAgent = isDebug;
  options.debuggerPort = DebuggerPort;
  if (!engine::ClrRuntime::IsStarted()) {
    engine::ClrRuntime::Configure(options);
    return;
  }
  if (engine::ClrRuntime::Options() != options) {
    engine::EngineLog::Warning("CLR runtime already runs (" + Describe(engine::ClrRuntime::Options()) +
                               "); this hot-fix load keeps its options instead of " + Describe(options));
  }
}

CTask<void> ILRMgr::loadHotFixAssembly() {
  const bool isDebug = getIsDebug();
  const std::vector<std::uint8_t> assembly = co_await loadILRFile(false);
  std::vector<std::uint8_t> symbols;
  if (isDebug) symbols = co_await loadILRFile(true);

  // The runtime starts with the first domain; its options must be set by then.
  ConfigureRuntime(isDebug);
  ILRHelper::RegisterInternalCalls();
  mHotFixMainUpdate = {};
  getLangMethod = {};
  updateError_.clear();
  appdomain_.emplace(engine::ClrDomain::Create(AppSetting::HotFixName, FrameworkDir));
  // The hot-fix assembly's reference to the framework resolves against this copy.
  frameworkAssembly_ = appdomain_->LoadAssemblyFile(FrameworkDir / "Quarle.Framework.dll");
  hotFixAssembly_ = appdomain_->LoadAssembly(AppSetting::HotFixName + ".dll", assembly, symbols);

  const engine::ClrType main = hotFixAssembly_.FindType(HotFixMainClass);
  if (!main) throw std::runtime_error(HotFixMainClass + " is missing from the hot-fix assembly");
  const engine::ClrMethod update = main.FindMethod("Update", 1);
  if (!update) {
    updateError_ = HotFixMainClass + " has no Update method with one parameter";
  } else {
    try {
      // Runs nothing of the class: its type initialiser waits for the entry point.
      mHotFixMainUpdate = engine::ClrFloatCall(update);
    } catch (const engine::ClrError& e) {
      updateError_ = e.what();
    }
  }
}

CTask<std::vector<std::uint8_t>> ILRMgr::loadILRFile(bool isPdb) {
  if (UsesDevelopmentFolder()) {
    const std::string stem = AppSetting::ILRCodeDir() + AppSetting::HotFixName;
    std::string path = stem + (isPdb ? ".pdb" : ".dll");
    // mcs -debug writes its symbols beside the assembly as ".dll.mdb".
    std::error_code error;
    if (isPdb && !std::filesystem::exists(path, error) && std::filesystem::exists(stem + ".dll.mdb", error))
      path = stem + ".dll.mdb";
    co_return co_await ReadDevelopmentFile(path);
  }
  const std::string name = AppSetting::HotFixName + (isPdb ? "_pdb" : "");
  const std::string bundle = AppSetting::HoxFixBundleDir + name + ".bytes";
  if (Mgr::Assetbundle == nullptr) {
    throw std::logic_error("the hot-fix assembly loads from its bundle " + bundle +
                           " through Mgr.Assetbundle, which has not been created");
  }
  co_await VerifyStoredBundle(BundleNames::ForAsset(bundle));
  const std::shared_ptr<engine::TextAsset> asset =
      co_await Mgr::Assetbundle->LoadAsset<engine::TextAsset>(bundle, name);
  if (!asset) {
    // The bundle is there and names the asset, but its bytes do not read back (a CRC
    // failure): a damaged download, not a missing asset.
    std::string error;
    const auto loaded = AssetBundleManager::GetLoadedAssetBundle(BundleNames::ForAsset(bundle), error);
    if (loaded && loaded->m_AssetBundle && loaded->m_AssetBundle->Contains(name))
      throw std::runtime_error("the hot-fix asset " + name + " of its bundle " + bundle +
                               " is damaged: its bytes do not read back");
    if (!loaded && !error.empty())
      throw std::runtime_error("the hot-fix bundle " + bundle + " is damaged: " + error);
    throw std::runtime_error("the hot-fix asset " + name + " is missing from its bundle " + bundle);
  }
  co_return asset->bytes;
}

CTask<void> ILRMgr::VerifyStoredBundle(std::string bundleName) {
  const std::optional<std::string> listed = StoredBundles::ListedDigest(bundleName);
  if (!listed) co_return;
  // Bytes changed on the device would reach the runtime as a damaged assembly, which it may
  // not survive: the stored bundle is checked against its list entry first.
  auto job = engine::Md5FileJob::Start(AppSetting::PersistentDataPath() + bundleName);
  co_await *job;
  const std::string found = job->failed() ? std::string("unreadable") : job->hex();
  if (found == *listed) co_return;
  StoredBundles::Repair(bundleName, "MD5 " + found + " instead of " + *listed);
  throw std::runtime_error("the stored hot-fix bundle " + bundleName + " does not match its list entry");
}

CTask<std::vector<std::uint8_t>> ILRMgr::ReadDevelopmentFile(std::string path) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(engine::UrlPath::FileUrl(path));
  request->Send();
  co_await *request;
  // An unreadable file gives no bytes; the load of nothing then fails with its own error.
  if (!request->error().empty()) engine::EngineLog::Error(request->error() + " URL:" + path);
  co_return request->data();
}

void ILRMgr::InitializeInterpreter(bool isDebug) {
  if (!appdomain_) throw std::logic_error("InitializeInterpreter: no hot-fix domain has been loaded");
  // The hot-fix code is CLI code here: it calls any public framework member directly, so no
  // switch for unbound calls is needed. The debugger agent (isDebug) was started with the
  // runtime, before the domain.
  ILRHelper::InitInterpreter(*appdomain_, frameworkAssembly_);
  SetIsDebug(isDebug);
}

void ILRMgr::SetIsDebug(bool isDebug) {
  CLog::isShowLog = isDebug;
  Log::SetLevel(isDebug ? Log::Level::ALL : Log::Level::WARN);
  engine::EngineLog::Info(std::string("是否启用调试:") + (isDebug ? "是" : "否(并且不显示日志)"));
  // Stored settings are written to disk on every change.
  engine::PlayerPrefs::SetInt(LogViewerSwitchKey, isDebug ? 1 : 0);
}

void ILRMgr::StartMain() {
  CLog::Sys({"Call HotFix from dll."});
  Invoke(HotFixMainClass, "Start");
}

void ILRMgr::CallHotFixMainUpdate(float deltaTime) {
  if (!appdomain_) throw std::logic_error("CallHotFixMainUpdate: the hot-fix assembly is not loaded");
  if (!mHotFixMainUpdate) throw std::runtime_error(updateError_);
  mHotFixMainUpdate.Call(deltaTime);
}

void ILRMgr::CallHotFix(const std::string& method, std::span<const ClrValue> args) {
  Invoke(HotFixClass, method, args);
}

ClrValue ILRMgr::Invoke(const std::string& typeName, const std::string& method,
                        std::span<const ClrValue> args) {
  try {
    // Before the load there is no class to call, as for a class the assembly lacks.
    if (!appdomain_) return {};
    // Found once per domain: the same callbacks come again and again.
    const engine::ClrMethod target = appdomain_->FindMethod(typeName, method, static_cast<int>(args.size()));
    if (!target) return {};
    return target.Invoke(args);
  } catch (const engine::ClrException& e) {
    // An exception that wraps another (a failed type initialiser) says little by itself: its
    // causes follow, with where they were thrown.
    const std::string causes = e.Causes().empty() ? "" : "\n" + e.Causes();
    CLog::Error({"ILRInvokeError:" + typeName + "," + method + "," + e.Message() + causes});
  } catch (const std::exception& e) {
    CLog::Error({"ILRInvokeError:" + typeName + "," + method + "," + e.what()});
  }
  return {};
}

std::string ILRMgr::CallHotFixGetLang(const std::string& key, std::int32_t type) {
  getLangparam[0] = ClrValue(key);
  getLangparam[1] = ClrValue(type);
  if (!getLangMethod) {
    if (!appdomain_) throw std::logic_error("CallHotFixGetLang: the hot-fix assembly is not loaded");
    const engine::ClrType callbacks = appdomain_->FindType(HotFixClass);
    if (!callbacks) throw std::runtime_error(HotFixClass + " is missing from the hot-fix assembly");
    getLangMethod = callbacks.FindMethod("GetLang", 2);
    if (!getLangMethod) throw std::runtime_error(HotFixClass + " has no GetLang method with two parameters");
  }
  const ClrValue text = getLangMethod.Invoke(getLangparam);
  if (text.IsNull()) throw std::runtime_error(HotFixClass + ".GetLang gave no text for " + key);
  return TextForm(text);
}

void ILRMgr::LateUpdate() { HotFixTasks::ReleaseFloating(); }

}  // namespace quarle
