#pragma once
// PNG images for the textures in bundles, on zlib. Decoding takes the common forms of 8 bits
// per channel (grey, grey with alpha, RGB, RGBA, palette with optional transparency),
// non-interlaced, and gives RGBA rows bottom first, as textures keep them. Encoding writes
// RGBA, 8 bits, no row filters, at a fixed compression level: the same pixels always give
// the same bytes.

#include <cstdint>
#include <span>
#include <vector>

namespace quarle::engine {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, row 0 at the bottom
};

class PngCodec {
 public:
  // Larger images are refused before anything is allocated.
  static constexpr int kMaxSide = 8192;

  // Throws BundleError naming what is wrong: not a PNG, a bad chunk checksum, an unsupported
  // form (16-bit channels, interlacing), a damaged or short image stream.
  static PngImage Decode(std::span<const std::uint8_t> bytes);
  static std::vector<std::uint8_t> Encode(const PngImage& image);
};

}  // namespace quarle::engine
