#pragma once
// An assembly loaded into a domain, and its types by full name.

#include <mono/metadata/image.h>
#include <mono/utils/mono-forward.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/clr/clr_type.h"

namespace quarle::engine {

class ClrAssembly {
 public:
  ClrAssembly() = default;
  ClrAssembly(MonoDomain* domain, MonoAssembly* assembly, bool hasSymbols)
      : domain_(domain), assembly_(assembly), hasSymbols_(hasSymbols) {}

  explicit operator bool() const { return assembly_ != nullptr; }
  MonoAssembly* Raw() const { return assembly_; }
  MonoImage* Image() const;
  // The assembly's own name ("HotFix_Quarle"), from its metadata.
  std::string Name() const;
  // True when symbols were given and read (stack traces then carry files and lines).
  bool HasSymbols() const { return hasSymbols_; }

  // "HotFix_Quarle.Main", "Namespace.Outer/Inner" (or "+Inner"); empty when absent.
  ClrType FindType(std::string_view fullName) const;

  // The runtime names ("Namespace.Class::Method", nested classes as "Outer/Inner") of every
  // method the assembly declares as an internal call, each once, sorted: the names
  // ClrRuntime::AddInternalCall must be given for them.
  std::vector<std::string> InternalCallNames() const;

 private:
  MonoDomain* domain_ = nullptr;
  MonoAssembly* assembly_ = nullptr;
  bool hasSymbols_ = false;
};

}  // namespace quarle::engine
