#pragma once
// A managed class of a domain, and its methods by name and parameter count. An empty
// ClrType (or ClrMethod) stands for "not there": look-ups never throw for absence.

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

#include <string>
#include <string_view>

#include "engine/clr/clr_method.h"

namespace quarle::engine {

class ClrType {
 public:
  ClrType() = default;
  ClrType(MonoDomain* domain, MonoClass* type) : domain_(domain), class_(type) {}

  explicit operator bool() const { return class_ != nullptr; }
  MonoClass* Raw() const { return class_; }
  MonoDomain* Domain() const { return domain_; }
  // "HotFix_Quarle.Main"; nested classes as "Outer/Inner".
  std::string FullName() const;
  ClrType BaseType() const;
  bool IsSubclassOf(const ClrType& other) const;

  // The first method named `name` with `paramCount` parameters, searched in this class
  // and then up its base classes (so an inherited static counts), static or not.
  ClrMethod FindMethod(std::string_view name, int paramCount) const;

  static std::string NameOf(MonoClass* type);

 private:
  MonoDomain* domain_ = nullptr;
  MonoClass* class_ = nullptr;
};

}  // namespace quarle::engine
