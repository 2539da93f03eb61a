// The bare start of the CLI runtime, a helper of bench_start: starts the runtime through the
// engine's CLI host as a device does (the interpreter, no symbols, no debugger agent), loads
// the empty assembly given as the only argument into a new domain, and exits. Exit status 0
// once the assembly is loaded, 1 when anything failed.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_runtime.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ASSEMBLY\n", argv[0]);
    return 1;
  }
  try {
    quarle::engine::ClrRuntime::Configure({.execution = quarle::engine::ClrExecution::Interpreter});
    const std::filesystem::path assembly = argv[1];
    quarle::engine::ClrDomain domain = quarle::engine::ClrDomain::Create("clr-start", assembly.parent_path());
    domain.LoadAssemblyFile(assembly);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "clr-start: %s\n", e.what());
    return 1;
  }
  return 0;
}
