// WAV payloads of sounds.
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/wav_codec.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    // A BundleError is a normal refusal; the decoded sound is dropped, as the decoding itself is
    // the test.
    quarle::engine::WavCodec::Decode(quarle::fuzz::Bytes(data, size));
  } catch (const quarle::engine::BundleError&) {
  }
  return 0;
}
