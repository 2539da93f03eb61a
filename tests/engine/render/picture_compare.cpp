/*
 * Judges a rendered picture against a stored one by the share of pixels that are off.
 * ExpectMatchesGolden decodes the golden file, has Compare count the differing pixels, and on a
 * mismatch saves the picture along with what DiffImage draws. Pixels are four RGBA bytes, with
 * rows stored bottom up.
 */
#include "tests/engine/render/picture_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/io/file_io.h"
#include "tests/support/test_support.h"

namespace quarle::engine::testing {

// Flips y to reach the stored row: in a 360 x 640 picture, (180, 20) lies in row 619, at byte (619
// * 360 + 180) * 4 = 892080. The coordinates must lie inside the picture.
Color32 PixelAt(const PngImage& image, int x, int y) {
  const std::uint8_t* p =
      image.rgba.data() + (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

PictureDiff Compare(const PngImage& actual, const PngImage& golden, int tolerance) {
  PictureDiff diff;
  diff.sameSize = actual.width == golden.width && actual.height == golden.height;
  // The loop indexes both buffers alike, so it needs equal sizes. The counts stay zero here, and
  // callers must look at sameSize first.
  if (!diff.sameSize) return diff;
  for (std::size_t i = 0; i < actual.rgba.size(); i += 4) {
    // A pixel counts once, by its worst channel: differences of 3, 20, 0 and 0 at tolerance 12
    // make one differing pixel and a largest of 20.
    int worst = 0;
    for (std::size_t k = 0; k < 4; ++k)
      worst = std::max(worst, std::abs(actual.rgba[i + k] - golden.rgba[i + k]));
    diff.largest = std::max(diff.largest, worst);
    if (worst > tolerance) ++diff.differing;
  }
  return diff;
}

namespace {

// A picture of where two pictures differ: the golden one dimmed, differing pixels in magenta.
PngImage DiffImage(const PngImage& actual, const PngImage& golden, int tolerance) {
  PngImage out = golden;
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
    int worst = 0;
    for (std::size_t k = 0; k < 4; ++k)
      worst = std::max(worst, std::abs(actual.rgba[i + k] - golden.rgba[i + k]));
    for (std::size_t k = 0; k < 3; ++k) out.rgba[i + k] = static_cast<std::uint8_t>(out.rgba[i + k] / 4);
    if (worst > tolerance) out.rgba[i] = 255, out.rgba[i + 1] = 0, out.rgba[i + 2] = 255;
    // Opaque throughout, so that differences in transparent pixels show too.
    out.rgba[i + 3] = 255;
  }
  return out;
}

}  // namespace

void ExpectMatchesGolden(const PngImage& actual, const std::string& name) {
  // Glyph edges may move by a shade between FreeType builds; shapes, places and colours
  // may not: a pixel may differ by a small amount, and a few pixels (anti-aliased edges) by
  // more.
  constexpr int kTolerance = 12;
  // For 360 x 640 that is 115.2 of 230400 pixels: 115 may differ, 116 fail.
  constexpr double kMaxDifferingShare = 0.0005;
  const auto golden = quarle::testing::SourceDir() / "tests/fixtures/render" / (name + ".png");
  if (const char* update = std::getenv("QUARLE_UPDATE_GOLDEN");
      update != nullptr && std::string(update) == "1") {
    FileIO::WriteAtomic(golden, PngCodec::Encode(actual));
    GTEST_SKIP() << "wrote " << golden;
  }
  const auto bytes = FileIO::ReadBytes(golden);
  ASSERT_TRUE(bytes) << "no golden picture at " << golden << " (QUARLE_UPDATE_GOLDEN=1 writes it)";
  const PngImage expected = PngCodec::Decode(*bytes);
  const PictureDiff diff = Compare(actual, expected, kTolerance);
  const auto share = static_cast<double>(diff.differing) / (actual.rgba.size() / 4.0);
  if (diff.sameSize && share <= kMaxDifferingShare) return;
  const auto out = quarle::testing::BuildDir() / "render-diff";
  FileIO::WriteAtomic(out / (name + ".actual.png"), PngCodec::Encode(actual));
  if (diff.sameSize)
    FileIO::WriteAtomic(out / (name + ".diff.png"),
                        PngCodec::Encode(DiffImage(actual, expected, kTolerance)));
  ADD_FAILURE() << name << ": " << (diff.sameSize ? "" : "the size differs; ") << diff.differing
                << " pixels differ by more than " << kTolerance << " (largest " << diff.largest << "); see "
                << out.string() << "/" << name << ".actual.png and .diff.png";
}

}  // namespace quarle::engine::testing
