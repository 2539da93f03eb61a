/*
 * Gives C++ a handle-backed view of a managed object. Every operation starts from Get(), which
 * asks the shared handle for the address afresh, and an empty object yields null or empty text.
 */
#include "engine/clr/clr_object.h"

#include <mono/metadata/object.h>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_gc_handle.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_string.h"
#include "engine/clr/clr_type.h"

namespace quarle::engine {

ClrObject::ClrObject(MonoObject* object) {
  if (object != nullptr) handle_ = std::make_shared<const ClrGcHandle>(object, ClrHandleKind::Strong);
}

MonoObject* ClrObject::Get() const { return handle_ != nullptr ? handle_->Target() : nullptr; }

std::string ClrObject::TypeName() const {
  MonoObject* object = Get();
  return object != nullptr ? ClrType::NameOf(mono_object_get_class(object)) : std::string();
}

std::string ClrObject::ToString() const {
  MonoObject* object = Get();
  if (object == nullptr) return {};
  // Managed code may run below, so the object's own domain has to be current for its statics and
  // new objects.
  ClrRuntime::EnterDomain(mono_object_get_domain(object));
  MonoObject* exception = nullptr;
  MonoString* text = mono_object_to_string(object, &exception);
  if (exception != nullptr) throw ClrException::FromManaged(exception);
  return ClrStringToUtf8(text);
}

}  // namespace quarle::engine
