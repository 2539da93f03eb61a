/*
 * Answers questions about a managed class by asking Mono's metadata, holding nothing but the
 * domain and class pointers. A null class yields an empty name, an empty type, false or an empty
 * method.
 */
#include "engine/clr/clr_type.h"

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>

namespace quarle::engine {

std::string ClrType::NameOf(MonoClass* type) {
  if (type == nullptr) return {};
  // Mono allocates this text for the caller, so it is copied before mono_free releases it.
  char* name = mono_type_get_name(mono_class_get_type(type));
  std::string result = name != nullptr ? name : "";
  mono_free(name);
  return result;
}

std::string ClrType::FullName() const { return NameOf(class_); }

ClrType ClrType::BaseType() const {
  return class_ != nullptr ? ClrType(domain_, mono_class_get_parent(class_)) : ClrType();
}

bool ClrType::IsSubclassOf(const ClrType& other) const {
  return class_ != nullptr && other.class_ != nullptr && mono_class_is_subclass_of(class_, other.class_, 1);
}

ClrMethod ClrType::FindMethod(std::string_view name, int paramCount) const {
  for (MonoClass* type = class_; type != nullptr; type = mono_class_get_parent(type)) {
    // A null iterator starts the listing afresh for each class. Parameter types are not compared:
    // of two one-parameter overloads in a class, the one Mono lists first wins.
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(type, &iterator)) {
      if (name != mono_method_get_name(method)) continue;
      MonoMethodSignature* signature = mono_method_signature(method);
      if (signature != nullptr && static_cast<int>(mono_signature_get_param_count(signature)) == paramCount) {
        return ClrMethod(domain_, method);
      }
    }
  }
  return {};
}

}  // namespace quarle::engine
