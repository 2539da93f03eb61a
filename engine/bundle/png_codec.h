#pragma once
// PNG images on libpng: the textures in bundles, screenshots, FileUtils.SavePNG. Decoding
// takes every standard form (grey, grey with alpha, RGB, RGBA, palette with transparency,
// 1 to 16 bits per channel, interlaced) and gives 8-bit RGBA rows bottom first, as textures
// keep them; colours are taken as stored, with no gamma correction. Encoding writes 8-bit
// RGBA at a fixed compression level and filter choice: the same pixels always give the same
// bytes.
//
//   PngImage image = PngCodec::Decode(bytes);      // throws BundleError("PNG: ...")
//   std::vector<std::uint8_t> png = PngCodec::Encode(image);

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

  // Throws BundleError naming what is wrong: not a PNG, a bad chunk checksum, a damaged or
  // short image stream, a size beyond kMaxSide or beyond what the file's bytes can hold.
  static PngImage Decode(std::span<const std::uint8_t> bytes);
  static std::vector<std::uint8_t> Encode(const PngImage& image);
  // The same from rows of width * 4 RGBA bytes each, top row first, wherever they are kept
  // (a screen's own surface, without a copy).
  static std::vector<std::uint8_t> EncodeRows(int width, std::span<const std::uint8_t* const> rowsTopFirst);
};

}  // namespace quarle::engine
