/*
 * Prepares the host and a freshly loaded domain for hot-fix code. Delegate adapters and internal
 * calls are registered once per process, each behind a static flag, whereas the binding of
 * classes, shared fields and adaptors is repeated for every domain passed in. InitInterpreter runs
 * both kinds in order and finishes by invoking the framework's own Install method.
 */
#include "hotfix/ilr_helper.h"

#include <cstdint>
#include <string>

#include "engine/clr/clr_object.h"
#include "hotfix/cross_binding_adaptors.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/delegate_converters.h"
#include "hotfix/framework_classes.h"
#include "hotfix/natives.h"
#include "hotfix/shared_fields.h"
#include "hotfix/ui_natives.h"

namespace quarle {

void ILRHelper::RegisterDelegateAdapters() {
  // The initialiser of a local static runs once, even when several threads arrive together; if a
  // registration throws, the flag stays unset and the next call starts again from the top.
  static const bool done = [] {
    using engine::ClrObject;
    using engine::Vector2;
    using engine::Vector2Int;
    using engine::Vector3;
    using std::int32_t;
    using std::string;
    using IntPair = ClrKeyValuePair<int32_t, int32_t>;
    using IntObjectPair = ClrKeyValuePair<int32_t, ClrObject>;
    // The method without arguments (what continuations, UI actions without argument, tween
    // callbacks and thread starts are taken as).
    DelegateAdapters::Register<void>();
    // Each reference type other than text crosses as an object: lists, hot-fix objects, event
    // data, track entries, reflection fields, sockets' arguments, byte arrays, dictionaries.
    DelegateAdapters::Register<void, ClrObject>();                // 1, 2, 26, 28-30, 38, 39, 41
    // The first type is the result and the rest are the parameters. The trailing numbers cover 1
    // to 43 without a gap; entries that come down to the same signature share one line, so a new
    // entry needs a line only when its signature is not here yet.
    DelegateAdapters::Register<bool>();                           // 3
    DelegateAdapters::Register<void, int32_t>();                  // 4
    DelegateAdapters::Register<void, bool>();                     // 5
    DelegateAdapters::Register<void, Vector2>();                  // 6
    DelegateAdapters::Register<void, Vector2Int>();               // 7
    DelegateAdapters::Register<float, Vector2>();                 // 8
    DelegateAdapters::Register<void, float>();                    // 9
    DelegateAdapters::Register<void, int32_t, string>();          // 10
    DelegateAdapters::Register<int32_t, ClrObject>();             // 11
    DelegateAdapters::Register<float, ClrObject>();               // 12
    // Entries 13 and 23 may name different reference types, but both arrive as ClrObject and need
    // one adapter.
    DelegateAdapters::Register<bool, ClrObject>();                // 13, 23
    DelegateAdapters::Register<string, ClrObject>();              // 14
    DelegateAdapters::Register<ClrObject, ClrObject>();           // 15, 25
    DelegateAdapters::Register<int32_t, ClrObject, ClrObject>();  // 16
    // Key-value pairs are value types, so they do not cross as ClrObject; each layout has its own
    // registration, and IntObjectPair serves pairs whose value is a reference.
    DelegateAdapters::Register<int32_t, IntPair, IntPair>();      // 17
    DelegateAdapters::Register<int32_t, IntObjectPair>();         // 18
    DelegateAdapters::Register<ClrObject, IntObjectPair>();       // 19
    DelegateAdapters::Register<float>();                          // 20
    DelegateAdapters::Register<int32_t>();                        // 21
    DelegateAdapters::Register<void, bool, int32_t>();            // 22
    DelegateAdapters::Register<void, string, ClrObject>();        // 24
    DelegateAdapters::Register<int32_t, int32_t, int32_t>();      // 27
    DelegateAdapters::Register<void, string>();                   // 31
    DelegateAdapters::Register<void, string, string>();           // 32
    DelegateAdapters::Register<void, ClrObject, ClrObject>();     // 33, 35, 37
    DelegateAdapters::Register<void, ClrObject, int32_t>();       // 34
    DelegateAdapters::Register<void, Vector3>();                  // 36
    // Registered under its own type; the int32_t adapter of entry 4 does not stand in for it.
    DelegateAdapters::Register<void, SocketError>();              // 40
    DelegateAdapters::Register<void, string, string, float>();    // 42
    DelegateAdapters::Register<int32_t, string, string>();        // 43
    return true;
  }();
  (void)done;
}

void ILRHelper::RegisterInternalCalls() {
  // The hot-fix load calls this before it creates the domain and InitInterpreter calls it again
  // afterwards; the flag turns the second call into a no-op.
  static const bool done = [] {
    RegisterTaskNatives();
    RegisterShellNatives();
    RegisterSceneNatives();
    RegisterManagerNatives();
    RegisterBindingNatives();
    RegisterEventNatives();
    // Besides its internal calls, this one registers the engine's Text as the managed component
    // type "Text".
    RegisterGraphicNatives();
    RegisterTweenNatives();
    RegisterUtilityNatives();
    RegisterUiNatives();
    RegisterEngineUiNatives();
    RegisterResumerNatives();
    RegisterCameraNatives();
    RegisterAssetNatives();
    RegisterUiEffectNatives();
    RegisterUiPathNatives();
    RegisterUiElementNatives();
    RegisterRendererNatives();
    RegisterChannelNatives();
    RegisterFileNatives();
    RegisterUpdateNatives();
    RegisterMaskNatives();
    return true;
  }();
  (void)done;
}

void ILRHelper::InitInterpreter(const engine::ClrDomain& domain, const engine::ClrAssembly& framework) {
  RegisterDelegateAdapters();
  RegisterInternalCalls();
  // From here on the work belongs to this domain and is done again for each new one, since the
  // handles of an earlier domain do not carry over.
  FrameworkClasses::Bind(domain, framework);
  BindSharedFields(domain, framework);
  // Needs the adapters registered above, because it checks the framework's delegate types against
  // them.
  DelegateConverters::Check(framework);
  CrossBindingAdaptors::Register(domain, framework);
  // Errors of `async void` methods are logged instead of being rethrown on a pool thread.
  framework.FindType("MainThreadContext").FindMethod("Install", 0).Invoke();
}

}  // namespace quarle
