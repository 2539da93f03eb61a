/*
 * Round trips, ranges and refusals of ZipUtils, run on generated bytes. The cases go from whole
 * streams to a stream framed by other bytes, then to input that must be refused. A bad range
 * throws std::out_of_range, while cut or foreign data throws std::runtime_error; neither type
 * derives from the other, so the tests tell them apart.
 */
#include "update/zip_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quarle {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The standard fixes mt19937's sequence, so a given n and seed yield the same bytes on every run.
Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() % 16);  // compressible, but not trivially
  return bytes;
}

TEST(ZipUtils, DecompressGivesBackWhatCompressMade) {
  for (const Bytes& input : {Bytes{}, Bytes{0x2a}, Random(1023, 1), Random(1024, 2), Random(200'000, 3)}) {
    Bytes packed = ZipUtils::Compress(input);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed[0], 0x78);
    EXPECT_EQ(packed[1], 0xda) << "level 9 header";
    EXPECT_EQ(ZipUtils::Decompress(packed), input) << input.size() << " bytes";
  }
}

TEST(ZipUtils, AnEmptyArrayIsReturnedUnchanged) {
  EXPECT_TRUE(ZipUtils::Decompress(Bytes{}).empty());
  EXPECT_TRUE(ZipUtils::Decompress(Bytes{}, 0, 0).empty());
}

TEST(ZipUtils, DecompressReadsTheStreamInsideARange) {
  Bytes input = Random(5000, 4);
  Bytes packed = ZipUtils::Compress(input);
  // Three bytes before the stream, four after it.
  Bytes framed(3 + packed.size() + 4, 9);
  std::copy(packed.begin(), packed.end(), framed.begin() + 3);
  EXPECT_EQ(ZipUtils::Decompress(framed, 3, packed.size()), input);
  // Bytes after the end of the stream inside the range are not read.
  EXPECT_EQ(ZipUtils::Decompress(framed, 3, framed.size() - 3), input);
}

TEST(ZipUtils, ARangePastTheEndIsRefused) {
  Bytes packed = ZipUtils::Compress(Bytes{1, 2, 3});
  EXPECT_THROW(ZipUtils::Decompress(packed, 1, packed.size()), std::out_of_range);
  EXPECT_THROW(ZipUtils::Decompress(packed, packed.size() + 1, 0), std::out_of_range);
  // 2 + SIZE_MAX wraps round to 1, so a check that merely added offset and length would let this
  // range through.
  EXPECT_THROW(ZipUtils::Decompress(packed, 2, SIZE_MAX), std::out_of_range);
}

TEST(ZipUtils, ATruncatedStreamIsAnErrorNotAShorterResult) {
  Bytes packed = ZipUtils::Compress(Random(20'000, 5));
  // One byte is half the two-byte header; size - 1 drops only the last byte of the closing
  // checksum.
  for (std::size_t cut : {std::size_t{1}, packed.size() / 2, packed.size() - 1}) {
    EXPECT_THROW(ZipUtils::Decompress(packed, 0, cut), std::runtime_error) << cut;
  }
  EXPECT_THROW(ZipUtils::Decompress(Bytes{'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}), std::runtime_error);
}

}  // namespace
}  // namespace quarle
