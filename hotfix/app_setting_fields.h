#pragma once
// AppSetting's flags and numbers as static fields of the hot-fix domain's AppSetting class:
// bound when the interpreter is set up, each SharedField of shell/app_setting.h keeps its value
// in the managed field from then on, so the hot-fix code's plain field reads and writes are
// the framework's.

#include "engine/clr/clr_assembly.h"
#include "engine/clr/clr_domain.h"

namespace quarle {

// Throws engine::ClrError when the assembly's AppSetting lacks one of the fields.
void BindAppSettingFields(const engine::ClrDomain& domain, const engine::ClrAssembly& framework);

}  // namespace quarle
