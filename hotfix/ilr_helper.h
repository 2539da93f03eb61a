#pragma once
// The one place that prepares a hot-fix domain for the hot-fix code, right after the assembly
// is loaded and before its entry point runs, in this order:
//   1. the delegate adapters (what native code takes: DelegateAdapters), and the check that
//      every target delegate type of the framework is taken (DelegateConverters);
//   2. the internal calls of Quarle.Framework.dll, CLog's among them: the stack-trace calls of
//      hot-fix code always write their text with the interpreted stack trace, whatever
//      CLog.isShowLog says;
//   3. the framework classes that native code makes wrappers of;
//   4. the cross-binding adaptors found by their ILAdapterAttribute (CrossBindingAdaptors);
//   5. the JSON mapper needs nothing registered: it maps hot-fix classes by reflection.
//
// With Mono the hot-fix code is real CLI code: it calls framework members directly (no
// generated bindings, no reflection for unbound members) and its delegates are real delegates
// of the types it names, so adapters are needed only where a delegate is handed to native code.

#include "engine/clr/clr_assembly.h"
#include "engine/clr/clr_domain.h"

namespace quarle {

struct ILRHelper {
  // `framework` is Quarle.Framework.dll as loaded into `domain`. Throws engine::ClrError when
  // the framework does not match this host.
  static void InitInterpreter(const engine::ClrDomain& domain, const engine::ClrAssembly& framework);
  // The delegate adapters of the framework's members, in the order of the bindings' table
  // (once per process).
  static void RegisterDelegateAdapters();
  // The internal calls of Quarle.Framework.dll (once per process; kept until the runtime starts).
  static void RegisterInternalCalls();
};

}  // namespace quarle
