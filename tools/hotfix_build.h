#pragma once
// `quarle hotfix build`: compiles a game's hot-fix C# project into HotFix_Quarle.dll and its
// .mdb symbols, against the Quarle.Framework.dll that lies beside the quarle executable, with
// the framework's hot-fix side sources (the builder of `async CTask` methods) compiled in.
//
//   quarle hotfix build --source game/hotfix --out build/ILR --define QUARLE_DEMO_UPDATE
//
// The compiler's messages pass through as it prints them ("Main.cs(12,5): error CS1002: ; expected").
// The assembly is written beside its target and renamed over it only when the compile
// succeeded, so a failed build leaves the last good assembly and symbols in place.

#include <filesystem>
#include <string>
#include <vector>

namespace quarle::tools {

struct HotFixBuildOptions {
  std::filesystem::path source;  // the hot-fix project: every .cs below it
  std::filesystem::path out;     // receives HotFix_Quarle.dll and HotFix_Quarle.dll.mdb
  std::vector<std::string> defines;
  // Quarle.Framework.dll and the hot-fix side sources; empty: the executable's own folder.
  std::filesystem::path framework;
};

struct HotFixBuildResult {
  bool ok = false;
  std::string output;  // what the compiler printed
  std::filesystem::path assembly;
};

// The name every hot-fix assembly carries: the framework's task builder is looked up in it.
inline constexpr const char* kHotFixAssemblyName = "HotFix_Quarle";

// Throws std::runtime_error when the compile cannot run at all (no sources, no framework, no
// compiler); a compile with errors returns ok = false and the compiler's output.
HotFixBuildResult BuildHotFix(const HotFixBuildOptions& options);

// The subcommand: `argv` holds what follows "hotfix" (argv[0] is "build").
// Returns 0 on success, 1 when the compile fails, 2 for a usage error.
int HotFixMain(int argc, char** argv);

}  // namespace quarle::tools
