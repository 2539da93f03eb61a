#pragma once
// An application domain: one per hot-fix load, inside the one runtime, so a changed
// assembly of the same name gets its own types and statics. A domain lives until its owner
// unloads it (a development run reloading changed code); ClrDomain is the owner's handle and
// its list of loaded assemblies.

#include <mono/utils/mono-forward.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clr/clr_assembly.h"
#include "engine/clr/clr_method_cache.h"

namespace quarle::engine {

class ClrDomain {
 public:
  // Starts the runtime if it is not running yet (with ClrRuntime's options). References
  // of the assemblies loaded here resolve first against assemblies already loaded into
  // the domain, then against files in `referenceDir` (default: the executable's folder,
  // where Quarle.Framework.dll sits).
  static ClrDomain Create(std::string_view friendlyName,
                          std::filesystem::path referenceDir = ExecutableDir());

  ClrDomain(ClrDomain&&) noexcept = default;
  ClrDomain& operator=(ClrDomain&&) noexcept = default;
  ClrDomain(const ClrDomain&) = delete;
  ClrDomain& operator=(const ClrDomain&) = delete;

  // Loads an assembly from its bytes (copied), with its symbol bytes (.mdb from
  // `mcs -debug`, or a portable PDB) when given and the runtime keeps symbols. `fileName`
  // ("HotFix_Quarle.dll") names it in messages and stack traces. Throws ClrError for bytes
  // that are not an assembly, and for an assembly of the same name loaded here before:
  // Mono would hand back the old one, so changed code goes into a new domain.
  ClrAssembly LoadAssembly(std::string_view fileName, std::span<const std::uint8_t> image,
                           std::span<const std::uint8_t> symbols = {});
  // Reads `path`, and when the runtime keeps symbols, "<path>.mdb" or "<stem>.pdb" beside
  // it; the assembly's own references are then probed in the file's folder.
  ClrAssembly LoadAssemblyFile(const std::filesystem::path& path);

  // A type of any assembly loaded through this domain, in load order; empty when absent.
  ClrType FindType(std::string_view fullName) const;
  // FindType(typeName).FindMethod(name, paramCount), remembered for the life of the domain:
  // named calls look the same methods up again and again. An absent type or method is
  // remembered as absent until the next assembly is loaded here.
  ClrMethod FindMethod(std::string_view typeName, std::string_view name, int paramCount) const;
  const std::vector<ClrAssembly>& Assemblies() const { return assemblies_; }

  // Frees every GC handle native code still holds on the domain's objects (ClrObject,
  // ClrDelegate copies read as empty from now on), makes the root domain current and
  // unloads the domain with its assemblies, statics and compiled code. Calls of its
  // methods fail with ClrError from then on (ClrRuntime::EnterDomain). A second call does
  // nothing. Throws ClrException when the runtime refuses the unload.
  void Unload();
  // `release` runs at every unload with the domain, before the handles left over are freed:
  // a holder of delegates or a cache keyed by classes (which the next domain may get at the
  // same addresses) lets go of what it keeps. Registered by the holder when it is first
  // used (`[[maybe_unused]] static const bool released = ClrDomain::AtUnload(...);`); true.
  static bool AtUnload(void (*release)(MonoDomain*));
  bool IsLoaded() const { return domain_ != nullptr; }

  MonoDomain* Raw() const { return domain_; }
  int Id() const;
  const std::string& FriendlyName() const { return friendlyName_; }
  // Makes this the current domain.
  void Enter() const;

  static std::filesystem::path ExecutableDir();

 private:
  ClrDomain(MonoDomain* domain, std::string friendlyName, std::filesystem::path referenceDir);
  ClrAssembly Load(const std::string& label, std::span<const std::uint8_t> image,
                   std::span<const std::uint8_t> symbols, const std::filesystem::path& location);

  MonoDomain* domain_ = nullptr;
  std::string friendlyName_;
  std::filesystem::path referenceDir_;
  std::vector<ClrAssembly> assemblies_;
  mutable ClrMethodCache methods_;
};

}  // namespace quarle::engine
