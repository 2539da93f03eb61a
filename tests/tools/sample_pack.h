#pragma once
// The sample game's bundle sources and the built files they take (the compiled hot-fix
// assembly and its symbols, from this build), as the build packs them.

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/test_support.h"

namespace quarle::testing {

inline std::filesystem::path SampleSource() { return SourceDir() / "samples/demo/bundles"; }

inline std::map<std::string, std::filesystem::path> SampleBuiltFiles() {
  const std::filesystem::path dll = BuildDir() / "samples/demo/hotfix/HotFix_Quarle.dll";
  return {{"Data/HotFix/HotFix_Quarle.bytes", dll},
          {"Data/HotFix/HotFix_Quarle_pdb.bytes", std::filesystem::path(dll.string() + ".mdb")}};
}

}  // namespace quarle::testing
