/*
 * Holds the table of delegate types the framework takes and verifies it against the loaded
 * assemblies. Check resolves each row's type by name, has DelegateAdapters work out its Invoke
 * signature, and compares that with the row's text and with the registry. The adapters therefore
 * have to be registered before Check runs. The first required type that is missing, or the first
 * mismatch, ends the check with an exception.
 */
#include "hotfix/delegate_converters.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/reflection.h>

#include "engine/clr/clr_error.h"
#include "hotfix/delegate_adapters.h"

namespace quarle {
namespace {

// In the order the interpreter bindings register them.
constexpr DelegateConverter kConverters[] = {
    {"System.Comparison`1[System.Object]", "System.Int32(object,object)", false},
    {"System.Comparison`1[System.Int32]", "System.Int32(System.Int32,System.Int32)", false},
    {"EngineAction", "System.Void()", false},
    {"EngineAction`1[System.Int32]", "System.Void(System.Int32)", false},
    {"EngineAction`1[System.Boolean]", "System.Void(System.Boolean)", false},
    {"EngineAction`1[BaseEventData]", "System.Void(object)", false},
    {"EventListener+PointerDataDelegate", "System.Void(object)", false},
    {"EventListener+AxisDataDelegate", "System.Void(object)", false},
    {"TweenCallback", "System.Void()", false},
    {"System.Predicate`1[System.Object]", "System.Boolean(object)", false},
    {"EngineAction`1[Vector2]", "System.Void(Vector2)", false},
    {"DOSetter`1[System.Single]", "System.Void(System.Single)", false},
    {"System.Comparison`1[System.Collections.Generic.KeyValuePair`2[System.Int32,System.Int32]]",
     "System.Int32(System.Collections.Generic.KeyValuePair<System.Int32,System.Int32>,"
     "System.Collections.Generic.KeyValuePair<System.Int32,System.Int32>)",
     false},
    {"EngineAction`1[System.Single]", "System.Void(System.Single)", false},
    {"TweenCallback`1[System.Int32]", "System.Void(System.Int32)", false},
    {"DOGetter`1[System.Single]", "System.Single()", false},
    {"DOGetter`1[System.Int32]", "System.Int32()", false},
    {"DOSetter`1[System.Int32]", "System.Void(System.Int32)", false},
    {"EngineAction`1[System.String]", "System.Void(System.String)", false},
    {"Spine.AnimationState+TrackEntryDelegate", "System.Void(object)", true},
    {"Spine.AnimationState+TrackEntryEventDelegate", "System.Void(object,object)", true},
    {"MapScrollRect+ZoomDelegate", "System.Void(Vector3)", false},
    // Checked once the hot-fix code has loaded the socket library (loading it here costs the start).
    {"System.EventHandler`1[[System.Net.Sockets.SocketAsyncEventArgs, System]]", "System.Void(object,object)",
     true},
    {"System.AsyncCallback", "System.Void(object)", false},
    {"System.Threading.ThreadStart", "System.Void()", false},
    {"System.Comparison`1[System.String]", "System.Int32(System.String,System.String)", false},
};

// Gives null for a type that cannot be found and leaves it to Check to decide whether that
// matters.
MonoClass* Resolve(const char* name, MonoImage* framework) {
  std::string copy = name;  // the parser writes into its argument
  // A name without an assembly is looked up in the framework image first and then in the core
  // library, so "EngineAction" and "System.AsyncCallback" can both be written plainly. A type from
  // another library needs its assembly in the name, as the socket row has.
  MonoType* type = mono_reflection_type_from_name(copy.data(), framework);
  return type != nullptr ? mono_class_from_mono_type(type) : nullptr;
}

}  // namespace

std::span<const DelegateConverter> DelegateConverters::Table() { return kConverters; }

std::vector<std::string> DelegateConverters::Check(const engine::ClrAssembly& framework) {
  std::vector<std::string> missing;
  for (const DelegateConverter& row : kConverters) {
    MonoClass* type = Resolve(row.target, framework.Image());
    // A missing required type throws, so the list returned holds optional names alone. The skip is
    // needed because there is no class to read a signature from.
    if (type == nullptr) {
      if (!row.optional)
        throw engine::ClrError(std::string("the target delegate type ") + row.target + " is missing");
      missing.emplace_back(row.target);
      continue;
    }
    const std::string signature = DelegateAdapters::SignatureOfType(type);
    // Compared as exact text: System.Comparison`1[System.Int32] yields
    // "System.Int32(System.Int32,System.Int32)" and passes. An optional type that was found is
    // held to this as strictly as a required one.
    if (signature != row.wraps) {
      throw engine::ClrError(std::string("the target delegate type ") + row.target + " has the signature " +
                             signature + " instead of " + row.wraps);
    }
    // A matching row is not enough, because the table and the registry are filled separately;
    // without this test the gap would show up when a delegate of that type is first handed over.
    if (!DelegateAdapters::IsRegistered(signature))
      throw engine::ClrError(std::string("no delegate adapter is registered for ") + row.wraps + ", which " +
                             row.target + " is taken as");
  }
  return missing;
}

}  // namespace quarle
