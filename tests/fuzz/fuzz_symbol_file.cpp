// Debug symbol files beside a hot-fix assembly: the check that stands between them and Mono.
#include "engine/clr/clr_symbol_file.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quarle::engine::ClrSymbolFile::Check(quarle::fuzz::Bytes(data, size));
  return 0;
}
