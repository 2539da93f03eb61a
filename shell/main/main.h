#pragma once
// The start-up component: the one component of the first scene and the place where the
// player first enters the framework. Its creation step fixes the build flags, selects the
// channel, writes the start-up line and resets the caches after an application upgrade.
// Then it brings the game up and hands it over to the hot-fix code:
//
//   Awake    creation step (above)
//   Start    (only with a channel chosen) InitGame: SDK bridge, managers (Mgr::Initialize), UI canvas, StartTask detached
//   StartTask  version check -> asset front -> UI root -> hot-fix load -> entry point ->
//            isStart; an error in a stage ends the task (the default stop callback logs
//            it) and the later stages never run
//   Update   once isStart: the hot-fix frame call, then "BackPress" when the back key went down
//   focus    "OnFocus" on gaining focus, whenever the hot-fix host exists
//   quit     "OnApplicationQuit", whenever the hot-fix host exists
//   OnDestroy  Mgr::Dispose

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "tasks/c_task.h"

namespace quarle {

class Main : public engine::ComponentOf<Main> {
 public:
  // Editor values; a player build overrides the ones that matter.
  bool ReleaseTest = false;
  bool LoadAssetFromAssetBundle = false;
  bool EditorVerCheck = false;
  bool LoaddelayTest = false;
  bool ILRNotABTest = false;
  int TestCutoutsHeight = 0;
  bool TestOnekeyLogin = false;

  static inline Main* I = nullptr;
  // False until the hot-fix entry point has been called; gates the per-frame forwarding.
  bool isStart = false;
  // How far the start got: the stage StartTask is in ("the version check", ...; empty before
  // it runs), and the error that ended the creation step or a stage, if one did.
  std::string startStage;
  std::optional<std::string> startError;
  // The exit status of a start whose hot-fix code cannot load: it failed, and the game quits.
  static constexpr int HotFixLoadFailedStatus = 1;

  // The creation step.
  void Awake() override;
  // InitGame, unless the creation step chose no channel.
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;

  // The upgrade reset: when the installed application is newer than the version in "v",
  // delete the bundle cache and the downloaded platform folder, then write the new version.
  static void UpdatePersistentData();

  void InitGame();
  // The start task: every stage awaited to its end before the next.
  CTask<void> StartTask();
  // The start task's end by an error: logged; during the hot-fix load the game cannot go on,
  // and quits with HotFixLoadFailedStatus instead of waiting for ever.
  void StartTaskStopped(std::exception_ptr error);
  bool loadingHotFix_ = false;

  // Whether assets load from asset bundles, as the creation step decided.
  static inline bool bundleFlag = true;

  // Registers the component type for scene documents.
  static void Register();
};

}  // namespace quarle
