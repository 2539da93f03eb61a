// Filling and emptying the manager registry (shell/mgr.h). Defined here, in the library of
// the start-up component, because it names every subsystem's manager.

#include "assets/assetbundle_mgr.h"
#include "assets/pool_mgr.h"
#include "assets/ui_mgr.h"
#include "hotfix/ilr_mgr.h"
#include "shell/main_thread_mgr.h"
#include "shell/mgr.h"
#include "tasks/c_task_mgr.h"
#include "update/version_check_mgr.h"

namespace quarle {
namespace {

// The manager a slot names, when it is still alive. The player's teardown destroys the last
// roots first, so "__Manager__" (created after the first scene) goes before the start-up
// component whose destruction disposes the registry: its slots then hold freed addresses,
// which are compared, never followed.
template <typename T>
T* Present(T* slot) {
  return engine::Object::FindLive(slot);
}

}  // namespace

void Mgr::Initialize() {
  Assetbundle = AssetbundleMgr::Create();
  UI = UIMgr::Create();
  ILR = ILRMgr::Create();
  VersionCheck = VersionCheckMgr::Create();
  Task = CTaskMgr::Create();
  MainThread = MainThreadMgr::Create();
  // The slot's name hides the class inside Mgr.
  PoolMgr = quarle::PoolMgr::Create();
}

void Mgr::Dispose() {
  if (auto* m = Present<AssetbundleMgr>(Assetbundle)) m->Dispose();
  if (auto* m = Present<UIMgr>(UI)) m->Dispose();
  if (auto* m = Present(ILR)) m->Dispose();
  if (auto* m = Present<VersionCheckMgr>(VersionCheck)) m->Dispose();
  if (auto* m = Present(Task)) m->StopAll();
  if (auto* m = Present<quarle::PoolMgr>(PoolMgr)) m->Dispose();
}

}  // namespace quarle
