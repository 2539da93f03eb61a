#pragma once
// The hot-fix host (Mgr::ILR): finds the bytes of the hot-fix assembly, loads it into a new
// domain of the CLI runtime and prepares that domain, then offers the framework's only ways
// into the hot-fix code: the entry call, the per-frame call, named callbacks and the
// language-text look-up.
//
// The runtime's options follow the channel and are given before the first domain (Mono
// cannot change them later): development channels keep symbols and start the debugger agent
// on 127.0.0.1:56000; production channels load the assembly alone. The interpreter runs by
// default, as on devices; the JIT is a development option (`Execution`).

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_float_call.h"
#include "engine/clr/clr_method.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_value.h"
#include "shell/base_mgr.h"
#include "tasks/c_task.h"

namespace quarle {

class ILRMgr : public BaseMgr<ILRMgr> {
 public:
  // The stored-settings key of the in-game log viewer's message-log switch: 1 shows messages.
  static inline const std::string LogViewerSwitchKey = "LogViewer.ShowMessageLog";
  // The debugger agent's port on 127.0.0.1 (development channels). Tests running side by side
  // move it to a free port; read when the runtime starts.
  static inline std::uint16_t DebuggerPort = 56000;
  // How the runtime executes the hot-fix code; read when the runtime starts.
  static inline engine::ClrExecution Execution = engine::ClrExecution::Interpreter;
  // Where Quarle.Framework.dll is (beside the executable); the hot-fix assembly's reference
  // to it resolves against the copy loaded from there.
  static inline std::filesystem::path FrameworkDir = engine::ClrDomain::ExecutableDir();

  const std::string HotFixClass = "HotFix_Quarle.ILRMainCall";
  const std::string HotFixMainClass = "HotFix_Quarle.Main";

  // Installs the language-text look-up of the UI's language texts (UILangText).
  ILRMgr();
  ~ILRMgr() override;

  // Loads the assembly, then prepares the domain and the log switches.
  CTask<void> Initialize();
  // "Call HotFix from dll." and the entry point HotFix_Quarle.Main.Start().
  void StartMain();
  // HotFix_Quarle.Main.Update(deltaTime). Errors reach the caller.
  void CallHotFixMainUpdate(float deltaTime);
  // A static method of HotFixClass; failures are logged and go no further.
  void CallHotFix(const std::string& method, std::span<const engine::ClrValue> args = {});
  void CallHotFix(const std::string& method, std::initializer_list<engine::ClrValue> args) {
    CallHotFix(method, std::span(args.begin(), args.size()));
  }
  // The text of HotFixClass.GetLang(key, type). Errors reach the caller.
  std::string CallHotFixGetLang(const std::string& key, std::int32_t type);
  // The static method `method` of `typeName` with `args`: its result, or null when it returns
  // nothing, is missing (nothing is called or logged) or fails (one "ILRInvokeError:" line).
  engine::ClrValue Invoke(const std::string& typeName, const std::string& method,
                          std::span<const engine::ClrValue> args = {});
  // Log switches: CLog, the utility logger's level, the log line and the viewer's switch.
  void SetIsDebug(bool isDebug);

  // The domain of the last load, or null before the first.
  engine::ClrDomain* appdomain() { return appdomain_ ? &*appdomain_ : nullptr; }
  const engine::ClrAssembly& HotFixAssembly() const { return hotFixAssembly_; }
  const engine::ClrAssembly& FrameworkAssembly() const { return frameworkAssembly_; }

  CTask<void> loadHotFixAssembly();
  CTask<std::vector<std::uint8_t>> loadILRFile(bool isPdb);
  void InitializeInterpreter(bool isDebug);
  bool getIsDebug() const;

  // Tasks taken by the hot-fix code outside any task are kept until the frame ends.
  void LateUpdate() override;

  engine::ClrFloatCall mHotFixMainUpdate;
  engine::ClrMethod getLangMethod;
  std::array<engine::ClrValue, 2> getLangparam;

 private:
  static bool UsesDevelopmentFolder();
  static void ConfigureRuntime(bool isDebug);
  CTask<std::vector<std::uint8_t>> ReadDevelopmentFile(std::string path);
  // Fails (after the repair of StoredBundles) when a stored bundle's bytes are not those of
  // its list entry; nothing for a bundle of the package.
  CTask<void> VerifyStoredBundle(std::string bundleName);

  std::optional<engine::ClrDomain> appdomain_;
  engine::ClrAssembly frameworkAssembly_;
  engine::ClrAssembly hotFixAssembly_;
  // Why mHotFixMainUpdate is empty after a load: each frame call fails with it.
  std::string updateError_;
};

}  // namespace quarle
