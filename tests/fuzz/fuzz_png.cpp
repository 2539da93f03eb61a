// PNG payloads of textures. Each input is decoded as it is, and once more with every chunk's
// checksum made right, so that mutations reach the chunks and the image data behind the
// checksum test instead of stopping there.
#include <zlib.h>

#include <vector>

#include "engine/bundle/bundle_error.h"
#include "engine/bundle/png_codec.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

void Decode(std::span<const std::uint8_t> bytes) {
  try {
    quarle::engine::PngCodec::Decode(bytes);
  } catch (const quarle::engine::BundleError&) {
  }
}

std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Decode(quarle::fuzz::Bytes(data, size));
  std::vector<std::uint8_t> fixed(data, data + size);
  for (std::size_t at = 8; at + 12 <= fixed.size();) {
    const std::uint32_t length = BigEndian(&fixed[at]);
    if (length > fixed.size() - at - 12) break;
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &fixed[at + 4], length + 4));
    for (int i = 0; i < 4; ++i) fixed[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
  Decode(fixed);
  return 0;
}
