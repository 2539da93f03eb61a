#pragma once
// The manager registry: one slot per manager, filled by Mgr::Initialize at start.
//
//   Mgr::Initialize();              // the start-up component, before its start task
//   co_await Mgr::UI->InitializeUIRoot();
//   Mgr::Dispose();                 // when the start-up component is destroyed
//
// Initialize and Dispose reach every subsystem, so they are defined with the start-up
// component (shell/main/mgr_lifecycle.cpp), above all of them.

#include "shell/shared_field.h"

namespace quarle {

class AssetbundleMgr;
class UIMgr;
class ILRMgr;
class VersionCheckMgr;
class CTaskMgr;
class MainThreadMgr;
class PoolMgr;

struct Mgr {
  // The slots the hot-fix code reads and writes by name are fields of its Mgr too
  // (SharedField): once a hot-fix domain is bound, each side sees what the other assigned.
  static inline SharedField<AssetbundleMgr*> Assetbundle{nullptr};
  static inline SharedField<UIMgr*> UI{nullptr};
  static inline ILRMgr* ILR = nullptr;
  static inline SharedField<VersionCheckMgr*> VersionCheck{nullptr};
  static inline CTaskMgr* Task = nullptr;
  static inline MainThreadMgr* MainThread = nullptr;
  static inline SharedField<class PoolMgr*> PoolMgr{nullptr};

  // Creates (or finds) every manager on "__Manager__" and fills the slots, in the order
  // Assetbundle, UI, ILR, VersionCheck, Task, MainThread, PoolMgr.
  static void Initialize();
  // Disposes the managers that are present: Assetbundle, UI, ILR, VersionCheck, then stops
  // every task of the task manager, then PoolMgr. The main-thread queue is left as it is,
  // and the slots keep their values.
  static void Dispose();

  // Every slot empty again, as a process starts (tests run many start-ups in one process).
  static void ResetForTests() {
    Assetbundle = nullptr;
    UI = nullptr;
    ILR = nullptr;
    VersionCheck = nullptr;
    Task = nullptr;
    MainThread = nullptr;
    PoolMgr = nullptr;
  }
};

}  // namespace quarle
