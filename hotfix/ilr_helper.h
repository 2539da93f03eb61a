#pragma once
// The one place that prepares a hot-fix domain for the hot-fix code, right after the
// assembly is loaded and before its entry point runs: the delegate adapters, the internal
// calls of Quarle.Framework.dll and the framework classes that native code makes wrappers of.
//
// With Mono the hot-fix code is real CLI code: it calls framework members directly (no
// generated bindings, no reflection for unbound members), its delegates are real delegates
// (adapters are needed only where a delegate is handed to native code), and the interfaces it
// implements are adapted natively (IAsyncStateMachineAdaptor, IDisposableAdaptor). The
// stack-trace logging of CLog is done by the managed CLog itself.

#include "engine/clr/clr_assembly.h"
#include "engine/clr/clr_domain.h"

namespace quarle {

struct ILRHelper {
  // `framework` is Quarle.Framework.dll as loaded into `domain`.
  static void InitInterpreter(const engine::ClrDomain& domain, const engine::ClrAssembly& framework);
  // The delegate adapters of the framework's members (once per process).
  static void RegisterDelegateAdapters();
  // The internal calls of Quarle.Framework.dll (once per process; kept until the runtime starts).
  static void RegisterInternalCalls();
};

}  // namespace quarle
