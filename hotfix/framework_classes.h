#pragma once
// The classes of Quarle.Framework.dll that native code makes objects of: wrappers of scene
// objects (an instance id in a GameObject, Transform, RectTransform or Component object) and
// text assets. Bound to the framework assembly of the hot-fix domain when the interpreter is
// set up; the wrappers are made in that domain.

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

#include <cstdint>
#include <span>
#include <string>

#include "engine/clr/clr_assembly.h"
#include "engine/clr/clr_domain.h"
#include "engine/core/object.h"

namespace quarle {

class FrameworkClasses {
 public:
  // Throws engine::ClrError when the assembly lacks a class the host needs.
  static void Bind(const engine::ClrDomain& domain, const engine::ClrAssembly& framework);
  static bool IsBound();

  // A new wrapper of `object`, or null for null. A component's wrapper is of its type's
  // framework class when that class derives from `requested` (a framework class given by the
  // caller, e.g. typeof(T) of GetComponent<T>), else of `requested`. An asset's wrapper is of
  // the class named after its engine type (ManagedAssets keeps the asset alive).
  static MonoObject* Wrap(engine::Object* object, MonoClass* requested = nullptr);
  // The framework class `name` of the bound assembly, or null.
  static MonoClass* Find(const std::string& name);
  // A TextAsset with a copy of `bytes`.
  static MonoObject* NewTextAsset(const std::string& name, std::span<const std::uint8_t> bytes);
};

}  // namespace quarle
