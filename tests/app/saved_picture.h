#pragma once
// The PNG pictures `quarle play` saves, read back for a look at their pixels.

#include <array>
#include <filesystem>
#include <stdexcept>

#include "engine/bundle/png_codec.h"
#include "engine/io/file_io.h"

namespace quarle::testing {

inline engine::PngImage ReadPicture(const std::filesystem::path& file) {
  const auto bytes = engine::FileIO::ReadBytes(file);
  if (!bytes) throw std::runtime_error("no picture at " + file.string());
  return engine::PngCodec::Decode(*bytes);
}

// The pixel (x, y) counted from the top, as RGB.
inline std::array<int, 3> Rgb(const engine::PngImage& image, int x, int y) {
  const std::uint8_t* p =
      image.rgba.data() + (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
  return {p[0], p[1], p[2]};
}

}  // namespace quarle::testing
