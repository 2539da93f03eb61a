// Unloading the hot-fix code for a development reload (hotfix/ilr_mgr.h).

#include "hotfix/hot_fix_tasks.h"
#include "hotfix/ilr_mgr.h"

namespace quarle {

void ILRMgr::Unload() {
  if (!appdomain_) return;
  HotFixTasks::ReleaseFloating();
  mHotFixMainUpdate = {};
  getLangMethod = {};
  getLangparam = {};
  updateError_ = "the hot-fix code has been unloaded";
  hotFixAssembly_ = {};
  frameworkAssembly_ = {};
  appdomain_->Unload();
  appdomain_.reset();
}

}  // namespace quarle
