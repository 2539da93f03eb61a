#pragma once
// Pictures in tests: a pixel as an image viewer shows it, and the comparison of a picture
// with a stored PNG file in tests/fixtures/render within a small per-pixel tolerance.

#include <cstddef>
#include <string>

#include "engine/bundle/png_codec.h"
#include "engine/ui/ui_vertex.h"

namespace quarle::engine::testing {

// Pixel (x, y) of a picture, y counted from the top as an image viewer shows it.
Color32 PixelAt(const PngImage& image, int x, int y);

// How a picture differs from a golden one: pixels whose channels differ by more than the
// tolerance, and the largest difference seen.
struct PictureDiff {
  bool sameSize = false;
  std::size_t differing = 0;
  int largest = 0;
};
PictureDiff Compare(const PngImage& actual, const PngImage& golden, int tolerance);

// Checks `actual` against tests/fixtures/render/<name>.png. A mismatch writes the picture
// and a difference image into the build folder and names them. With QUARLE_UPDATE_GOLDEN=1
// in the environment the golden file is written instead.
void ExpectMatchesGolden(const PngImage& actual, const std::string& name);

}  // namespace quarle::engine::testing
