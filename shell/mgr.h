#pragma once
// The manager registry: one slot per manager, filled by Mgr::Initialize at start.

namespace quarle {

class AssetbundleMgr;
class UIMgr;
class ILRMgr;
class VersionCheckMgr;
class CTaskMgr;
class MainThreadMgr;
class PoolMgr;

struct Mgr {
  static inline AssetbundleMgr* Assetbundle = nullptr;
  static inline UIMgr* UI = nullptr;
  static inline ILRMgr* ILR = nullptr;
  static inline VersionCheckMgr* VersionCheck = nullptr;
  static inline CTaskMgr* Task = nullptr;
  static inline MainThreadMgr* MainThread = nullptr;
  static inline class PoolMgr* PoolMgr = nullptr;
};

}  // namespace quarle
