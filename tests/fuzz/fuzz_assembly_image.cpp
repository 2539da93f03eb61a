// Hot-fix assembly images: the check that stands between them and Mono's metadata loader.
#include "engine/clr/clr_image_file.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quarle::engine::ClrImageFile::Check(quarle::fuzz::Bytes(data, size));
  return 0;
}
