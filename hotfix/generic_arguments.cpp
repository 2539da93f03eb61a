/*
 * Finds which type arguments a generic class was made with, and whether a class comes from a given
 * corlib generic. The first answer is read by invoking managed Type.GetGenericArguments and stays
 * in a map until a domain unloads. The second compares the class's name as text.
 */
#include "hotfix/generic_arguments.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <unordered_map>

#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_type.h"

namespace quarle {

const std::vector<MonoType*>& GenericArguments(MonoClass* type) {
  static std::unordered_map<MonoClass*, std::vector<MonoType*>> known;
  // An unloaded domain's classes are freed, and a later class may get one's address.
  [[maybe_unused]] static const bool released =
      engine::ClrDomain::AtUnload([](MonoDomain*) { known.clear(); });
  // The returned reference survives later insertions, because an unordered_map does not move its
  // elements; the clear at a domain unload ends it.
  if (auto found = known.find(type); found != known.end()) return found->second;
  std::vector<MonoType*> out;
  if (mono_type_get_type(mono_class_get_type(type)) == MONO_TYPE_GENERICINST) {
    static MonoMethod* getArguments = mono_class_get_method_from_name(
        mono_class_from_name(mono_get_corlib(), "System", "Type"), "GetGenericArguments", 0);
    MonoReflectionType* reflected = mono_type_get_object(mono_domain_get(), mono_class_get_type(type));
    MonoObject* exception = nullptr;
    auto* self = reinterpret_cast<MonoObject*>(reflected);
    auto* arguments = reinterpret_cast<MonoArray*>(
        mono_runtime_invoke(mono_object_get_virtual_method(self, getArguments), self, nullptr, &exception));
    // Thrown before anything is stored, so the next call for this class asks again.
    if (exception != nullptr) throw engine::ClrException::FromManaged(exception);
    for (uintptr_t i = 0; arguments != nullptr && i < mono_array_length(arguments); ++i)
      out.push_back(mono_reflection_type_get_type(mono_array_get(arguments, MonoReflectionType*, i)));
  }
  return known.emplace(type, std::move(out)).first->second;
}

bool IsGenericOf(MonoClass* type, std::string_view definition) {
  if (type == nullptr || mono_class_get_image(type) != mono_get_corlib()) return false;
  if (mono_type_get_type(mono_class_get_type(type)) != MONO_TYPE_GENERICINST) return false;
  const std::string name = engine::ClrType::NameOf(type);
  // The strict size test makes the index valid. For a name starting
  // "System.Collections.Generic.List<", the 31-character definition finds '<' at index 31, while
  // one cut to "...Lis" finds 't' and is refused.
  return name.size() > definition.size() && name.compare(0, definition.size(), definition) == 0 &&
         name[definition.size()] == '<';
}

}  // namespace quarle
