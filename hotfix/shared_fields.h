#pragma once
// The settings and registry slots the hot-fix code has as static fields (AppSetting's flags,
// numbers and login URL; CLog.isShowLog and Log._level; Mgr's UI, Assetbundle, PoolMgr and
// VersionCheck): bound when the
// interpreter is set up, each SharedField (shell/shared_field.h) keeps its value in the
// hot-fix domain's field from then on, so the hot-fix code's plain field reads and writes are
// the framework's.

#include "engine/clr/clr_assembly.h"
#include "engine/clr/clr_domain.h"

namespace quarle {

// Throws engine::ClrError when the assembly lacks one of the classes or fields.
void BindSharedFields(const engine::ClrDomain& domain, const engine::ClrAssembly& framework);

}  // namespace quarle
