#include "hotfix/ilr_helper.h"

#include <cstdint>
#include <string>

#include "engine/clr/clr_object.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/framework_classes.h"
#include "hotfix/natives.h"

namespace quarle {

void ILRHelper::RegisterDelegateAdapters() {
  static const bool done = [] {
    using engine::ClrObject;
    using std::int32_t;
    using std::string;
    // Actions.
    DelegateAdapters::Register<void>();
    DelegateAdapters::Register<void, ClrObject>();
    DelegateAdapters::Register<void, int32_t>();
    DelegateAdapters::Register<void, bool>();
    DelegateAdapters::Register<void, float>();
    DelegateAdapters::Register<void, engine::Vector2>();
    DelegateAdapters::Register<void, engine::Vector3>();
    DelegateAdapters::Register<void, string>();
    DelegateAdapters::Register<void, int32_t, string>();
    DelegateAdapters::Register<void, bool, int32_t>();
    DelegateAdapters::Register<void, string, string>();
    DelegateAdapters::Register<void, string, string, float>();
    // A text with a framework or hot-fix object (a sprite atlas by its tag).
    DelegateAdapters::Register<void, string, ClrObject>();
    DelegateAdapters::Register<void, ClrObject, int32_t>();
    DelegateAdapters::Register<void, ClrObject, ClrObject>();
    // Functions.
    DelegateAdapters::Register<bool>();
    DelegateAdapters::Register<float>();
    DelegateAdapters::Register<float, engine::Vector2>();
    DelegateAdapters::Register<int32_t>();
    DelegateAdapters::Register<int32_t, int32_t, int32_t>();
    DelegateAdapters::Register<int32_t, string, string>();
    DelegateAdapters::Register<int32_t, ClrObject>();
    DelegateAdapters::Register<float, ClrObject>();
    DelegateAdapters::Register<bool, ClrObject>();
    DelegateAdapters::Register<string, ClrObject>();
    DelegateAdapters::Register<ClrObject, ClrObject>();
    DelegateAdapters::Register<int32_t, ClrObject, ClrObject>();
    return true;
  }();
  (void)done;
}

void ILRHelper::RegisterInternalCalls() {
  static const bool done = [] {
    RegisterTaskNatives();
    RegisterShellNatives();
    RegisterSceneNatives();
    RegisterManagerNatives();
    return true;
  }();
  (void)done;
}

void ILRHelper::InitInterpreter(const engine::ClrDomain& domain, const engine::ClrAssembly& framework) {
  RegisterDelegateAdapters();
  RegisterInternalCalls();
  FrameworkClasses::Bind(domain, framework);
}

}  // namespace quarle
