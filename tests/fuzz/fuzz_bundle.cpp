// Bundle archives: the ZIP container, its index, and every asset decoded as the read
// workers decode it (templates, textures, sprites, atlases, materials, sounds, the manifest).
#include "engine/bundle/asset_payload.h"
#include "engine/bundle/bundle_archive.h"
#include "engine/bundle/bundle_error.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto archive = quarle::engine::BundleArchive::Open({data, data + size}, "fuzz.brund3d");
    for (std::size_t i = 0; i < archive->index().assets.size(); ++i) {
      try {
        quarle::engine::DecodeAsset(*archive, i, {});
      } catch (const quarle::engine::BundleError&) {
      }
    }
  } catch (const quarle::engine::BundleError&) {
  }
  return 0;
}
