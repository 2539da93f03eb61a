// The image and sound decoders against files written here byte by byte, with every PNG row
// filter and colour type, and the WAV encodings and chunk layouts they meet; 16-bit and
// interlaced PNG files come from libpng's writer.

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "engine/bundle/bundle_error.h"
#include "engine/bundle/png_codec.h"
#include "engine/bundle/wav_codec.h"

namespace quarle::engine {
namespace {

// Appends the number with its high byte first, as PNG stores integers: 0x01020304 becomes 01 02 03
// 04.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length field counts the data alone, while the checksum covers the type and the data. Joining
// those two in `body` lets one crc32 call cover both.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Picks whichever of left, above and upper left lies nearest to a + b - c. With a = 10, b = 20, c
// = 15 the estimate is 15, the distances are 5, 5 and 0, and c wins. Ties go to a, then b; a
// decoder must break them the same way or the pixels come out different.
int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// A PNG of `rows` (top row first, `bpp` bytes per pixel), row y filtered with filters[y % n].
std::vector<std::uint8_t> Png(int w, int colourType, int bpp,
                              const std::vector<std::vector<std::uint8_t>>& rows,
                              const std::vector<int>& filters, const std::vector<std::uint8_t>& plte = {},
                              const std::vector<std::uint8_t>& trns = {}) {
  std::vector<std::uint8_t> raw;
  // The row above the first counts as zeros. Its size comes from rows[0], so there must be at
  // least one row and all rows must be equally long.
  std::vector<std::uint8_t> prev(rows[0].size(), 0);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const int f = filters[y % filters.size()];
    // Every row in the stream starts with the number of its filter, so rows may use different
    // ones.
    raw.push_back(static_cast<std::uint8_t>(f));
    const auto& row = rows[y];
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Here a is the same channel of the pixel to the left, b the byte above and c the one above
      // a; left of the first pixel they are 0. All three are unfiltered values, which a decoder
      // has already rebuilt when it reaches this byte.
      const int a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<std::size_t>(bpp) ? prev[i - bpp] : 0;
      const int predictor = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
      // The difference wraps to a byte: 5 with a predictor of 250 is stored as 11, and the decoder
      // gets 250 + 11 = 261, which wraps back to 5.
      raw.push_back(static_cast<std::uint8_t>(row[i] - predictor));
    }
    prev = row;
  }
  // compressBound gives the most room the data could need; compress then writes the real length
  // back into `size`, and the resize drops the unused tail.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  // Split the image data over two chunks, as encoders do for large images.
  const std::vector<std::uint8_t> first(packed.begin(), packed.begin() + packed.size() / 2);
  const std::vector<std::uint8_t> second(packed.begin() + packed.size() / 2, packed.end());

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  Put32(ihdr, static_cast<std::uint32_t>(w));
  Put32(ihdr, static_cast<std::uint32_t>(rows.size()));
  // Bit depth 8, the colour type, then compression, filter method and interlacing, all 0. With
  // width and height these make the 13 bytes of an IHDR.
  for (int b : {8, colourType, 0, 0, 0}) ihdr.push_back(static_cast<std::uint8_t>(b));
  Chunk(out, "IHDR", ihdr);
  // A text chunk carries no pixels, so each image made here also checks that the decoder steps
  // over chunks it does not need.
  Chunk(out, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'});
  // PNG wants the palette before the transparency that refers to it, and both ahead of the image
  // data.
  if (!plte.empty()) Chunk(out, "PLTE", plte);
  if (!trns.empty()) Chunk(out, "tRNS", trns);
  Chunk(out, "IDAT", first);
  Chunk(out, "IDAT", second);
  Chunk(out, "IEND", {});
  return out;
}

// Pixel (x, y) of a decoded image, y counted from the top as in the file.
std::vector<int> PixelFromTop(const PngImage& image, int x, int y) {
  // Decoded rows lie bottom first, so y is flipped: in an image 5 high, y = 0 reads stored row 4.
  // Nothing checks the range of x and y.
  const std::uint8_t* p = image.rgba.data() + ((image.height - 1 - y) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(PngCodecTest, EveryRowFilterDecodesToTheSamePixels) {
  std::vector<std::vector<std::uint8_t>> rows;
  // The channels change along x, along y or along both, so a filter undone with the wrong
  // neighbour gives visibly different values. The third one wraps: at x = 6, y = 4 it is 312 & 255
  // = 56.
  for (int y = 0; y < 5; ++y) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < 7; ++x)
      for (int v : {x * 37 + y, 255 - y * 50, (x * y * 13) & 255, 128 + x})
        row.push_back(static_cast<std::uint8_t>(v));
    rows.push_back(row);
  }
  // One filter serves the whole image in each round, so a failure names the filter at fault
  // through the trace.
  for (int filter = 0; filter <= 4; ++filter) {
    SCOPED_TRACE(filter);
    const PngImage image = PngCodec::Decode(Png(7, 6, 4, rows, {filter}));
    ASSERT_EQ(image.width, 7);
    ASSERT_EQ(image.height, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        EXPECT_EQ(PixelFromTop(image, x, y),
                  std::vector<int>(rows[y].begin() + x * 4, rows[y].begin() + x * 4 + 4));
  }
  // Mixed filters, one per row, as real encoders choose them.
  const PngImage mixed = PngCodec::Decode(Png(7, 6, 4, rows, {4, 1, 3, 2, 0}));
  // Offset 24 is pixel 6 at four bytes each, the last pixel of the last row.
  EXPECT_EQ(PixelFromTop(mixed, 6, 4), std::vector<int>(rows[4].begin() + 24, rows[4].end()));
}

TEST(PngCodecTest, ColourTypesBecomeRgba) {
  // Entry 0 is (10, 20, 30) and entry 1 is (40, 50, 60). The palette images hold the indexes 1, 0,
  // so the second entry comes out first.
  const std::vector<std::uint8_t> plte = {10, 20, 30, 40, 50, 60};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> png;
    std::vector<int> first, second;  // the two pixels of the top row
  };
  // Grey is repeated into red, green and blue, and a missing alpha becomes 255. The transparency
  // chunk of the last case has a single value, 128, which applies to entry 0; entry 1 lies past
  // its end and stays opaque.
  const Case cases[] = {
      {"grey", Png(2, 0, 1, {{7, 200}}, {1}), {7, 7, 7, 255}, {200, 200, 200, 255}},
      {"grey and alpha", Png(2, 4, 2, {{7, 9, 200, 0}}, {2}), {7, 7, 7, 9}, {200, 200, 200, 0}},
      {"rgb", Png(2, 2, 3, {{1, 2, 3, 4, 5, 6}}, {4}), {1, 2, 3, 255}, {4, 5, 6, 255}},
      {"palette", Png(2, 3, 1, {{1, 0}}, {0}, plte), {40, 50, 60, 255}, {10, 20, 30, 255}},
      {"palette and transparency",
       Png(2, 3, 1, {{1, 0}}, {0}, plte, {128}),
       {40, 50, 60, 255},
       {10, 20, 30, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PngImage image = PngCodec::Decode(c.png);
    EXPECT_EQ(PixelFromTop(image, 0, 0), c.first);
    EXPECT_EQ(PixelFromTop(image, 1, 0), c.second);
  }
}

TEST(PngCodecTest, RowsAreStoredBottomFirstAndEncodingRoundTrips) {
  // Top row red, bottom row blue.
  const auto png = Png(1, 2, 3, {{255, 0, 0}, {0, 0, 255}}, {0});
  const PngImage image = PngCodec::Decode(png);
  // The buffer starts with the bottom row, so its first pixel is blue although the file begins
  // with the red one.
  EXPECT_EQ((std::vector<int>{image.rgba[0], image.rgba[1], image.rgba[2]}), (std::vector<int>{0, 0, 255}));
  // The encoder has to turn the rows back to top first, or this round trip would come out upside
  // down. Encoding twice must also give the same bytes.
  const auto encoded = PngCodec::Encode(image);
  EXPECT_EQ(PngCodec::Decode(encoded).rgba, image.rgba);
  EXPECT_EQ(PngCodec::Encode(image), encoded);
}

// A PNG written by libpng itself, for the forms the byte-by-byte writer above does not make:
// 16-bit channels, Adam7 interlacing. `value(x, y, channel)` gives each 16-bit sample.
template <typename F>
std::vector<std::uint8_t> LibPng(int w, int h, int depth, int colourType, bool interlaced, F value) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng hands over the file piece by piece; the callback gets `out` back through the I/O
  // pointer and appends to it, so `out` must stay alive until the write struct is destroyed.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The channel count follows from the colour type set above: 4 for RGB with alpha, 3 for RGB. A
  // 16-bit RGBA row 3 pixels wide therefore takes 3 * 4 * 2 = 24 bytes.
  const int channels = png_get_channels(png, info);
  const int bytes = depth / 8;
  std::vector<std::vector<std::uint8_t>> rows(h, std::vector<std::uint8_t>(w * channels * bytes));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        const int v = value(x, y, c);
        std::uint8_t* p = rows[y].data() + (x * channels + c) * bytes;
        // PNG stores 16-bit samples high byte first, whatever the order of the machine.
        if (bytes == 2)
          p[0] = static_cast<std::uint8_t>(v >> 8), p[1] = static_cast<std::uint8_t>(v);
        else
          p[0] = static_cast<std::uint8_t>(v);
      }
  // libpng takes one pointer per row, so `rows` must not be resized from here until the image is
  // written.
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  // For an interlaced image this call makes all seven passes itself, picking the pixels of each
  // from the full rows.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngCodecTest, SixteenBitAndInterlacedImagesDecodeToEightBitRgba) {
  // 16-bit samples keep their high byte; no gamma is applied.
  const auto deep = LibPng(3, 2, 16, PNG_COLOR_TYPE_RGB_ALPHA, false,
                           [](int x, int y, int c) { return (x * 60 + y * 7 + c * 3) * 256 + 0xAB; });
  const PngImage d = PngCodec::Decode(deep);
  // At (2, 1) the high bytes are 2 * 60 + 7 = 127 plus 3 per channel. The low byte 0xAB is dropped
  // and leaves no trace in the result.
  EXPECT_EQ(PixelFromTop(d, 2, 1), (std::vector<int>{127, 130, 133, 136}));
  // Every pass of an interlaced image lands in its place.
  const auto laced = LibPng(9, 9, 8, PNG_COLOR_TYPE_RGB, true,
                            [](int x, int y, int c) { return (x * 25 + y * 3 + c * 80) & 255; });
  // Adam7 works in tiles of 8 x 8, so a 9 x 9 image also tests the partial tiles at the right and
  // at the edge opposite the first row.
  const PngImage i = PngCodec::Decode(laced);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      ASSERT_EQ(PixelFromTop(i, x, y), (std::vector<int>{(x * 25 + y * 3) & 255, (x * 25 + y * 3 + 80) & 255,
                                                         (x * 25 + y * 3 + 160) & 255, 255}))
          << x << "," << y;
}

// A header of `w` x `h` with its checksum made right, on the image data of `png`.
std::vector<std::uint8_t> Resized(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
  // The signature takes 8 bytes and the chunk's length and type 8 more, so the width lies at 16
  // and the height at 20. This holds because IHDR is the first chunk.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  // The checksum covers the 4 type bytes at offset 12 and the 13 data bytes after them, 17 in all,
  // and is stored right behind them at 29. Without the new value the image would be refused for
  // its checksum and not for its size.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

TEST(PngCodecTest, BrokenImagesAreRefusedWithTheReason) {
  const auto good = Png(3, 6, 4, {std::vector<std::uint8_t>(12, 9), std::vector<std::uint8_t>(12, 3)}, {1});
  auto badCrc = good;
  // Offset 19 is the low byte of the width, changed from 3 to 2 while the stored checksum stays as
  // it was.
  badCrc[8 + 8 + 3] ^= 1;  // inside the IHDR data
  auto cut = good;
  // The closing IEND chunk takes 12 bytes, so removing 20 also cuts into the image data chunk
  // before it.
  cut.resize(good.size() - 20);
  // Image data that inflates to one row fewer than the header promises.
  const auto shortData = Resized(Png(3, 6, 4, {std::vector<std::uint8_t>(12, 9)}, {0}), 3, 2);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "not a PNG image"},
      {"chunk checksum", badCrc, "CRC error"},
      {"cut short", cut, "the file ends early"},
      {"too little image data", shortData, "Not enough image data"},
      // A header's size is believed only as far as the bytes can carry it: no buffer of
      // 8000 x 8000 pixels for a file of a hundred bytes.
      {"a size the data cannot hold", Resized(good, 8000, 8000), "larger than its data can hold"},
      {"wider than the limit", Resized(good, PngCodec::kMaxSide + 1, 1),
       "image size 8193x1 is not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      PngCodec::Decode(c.bytes);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "decoded";
    } catch (const BundleError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// A WAV file: RIFF header, `fmt` of `fmtSize` bytes, optional extra chunk, then data.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits,
                              const std::vector<std::uint8_t>& data, bool oddChunk = false,
                              bool extensible = false) {
  std::vector<std::uint8_t> out;
  // WAV stores its numbers low byte first, the opposite of PNG.
  const auto le32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto le16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  le32(0);  // readers ignore the RIFF size
  tag("WAVE");
  if (oddChunk) {
    tag("LIST");
    // The length says 3 although 4 bytes follow, since the pad byte is not counted. A reader that
    // skips just 3 would look for the next tag one byte too early.
    le32(3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // padded to an even length
  }
  tag("fmt ");
  // The extensible form has 24 bytes more: a 2-byte size field and the 22 bytes it announces.
  le32(extensible ? 40 : 16);
  // 0xFFFE only says that the real format stands further on, in the first two bytes of the
  // sub-format written below.
  le16(extensible ? 0xFFFE : format);
  le16(channels);
  le32(8000);
  // Bytes per second, then bytes per frame: 16-bit stereo gives 8000 * 2 * 16 / 8 = 32000 and 4.
  le32(8000u * channels * bits / 8);
  le16(static_cast<std::uint16_t>(channels * bits / 8));
  le16(bits);
  if (extensible) {
    // The 22 bytes are the valid bits (2), the channel mask (4) and the 16-byte sub-format, which
    // is the format number and 14 more.
    le16(22);
    le16(bits);
    le32(3);
    le16(format);
    for (int i = 0; i < 14; ++i) out.push_back(0);
  }
  tag("data");
  le32(static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(WavCodecTest, EncodingsAndChunkLayoutsDecodeToFloats) {
  float half = 0.5f;
  std::uint8_t halfBytes[4];
  std::memcpy(halfBytes, &half, 4);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> wav;
    int channels;
    std::vector<float> samples;
  };
  // Integers are scaled by half their range. 8-bit samples are unsigned around 128, so 0 gives (0
  // - 128) / 128 = -1. The 24-bit bytes 00 00 c0 make -4194304, and divided by 8388608 that is
  // -0.5. In the last case 6 bytes hold one whole 4-byte frame, two samples, and the spare two are
  // dropped.
  const Case cases[] = {
      {"8-bit", Wav(1, 1, 8, {128, 0, 255}), 1, {0.0f, -1.0f, 127.0f / 128}},
      {"16-bit stereo", Wav(1, 2, 16, {0x00, 0x80, 0xff, 0x7f}), 2, {-1.0f, 32767.0f / 32768}},
      {"24-bit", Wav(1, 1, 24, {0x00, 0x00, 0xc0}), 1, {-0.5f}},
      {"32-bit", Wav(1, 1, 32, {0, 0, 0, 0x40}), 1, {0.5f}},
      {"float", Wav(3, 1, 32, {halfBytes[0], halfBytes[1], halfBytes[2], halfBytes[3]}), 1, {0.5f}},
      {"extensible float",
       Wav(3, 1, 32, {halfBytes[0], halfBytes[1], halfBytes[2], halfBytes[3]}, false, true),
       1,
       {0.5f}},
      {"odd chunk before the format", Wav(1, 1, 16, {0x00, 0x40}, true), 1, {0.5f}},
      {"half a frame at the end", Wav(1, 2, 16, {0, 0x40, 0, 0x40, 0, 0x40}), 2, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WavSound sound = WavCodec::Decode(c.wav);
    EXPECT_EQ(sound.channels, c.channels);
    EXPECT_EQ(sound.frequency, 8000);
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(sound.samples.size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_FLOAT_EQ(sound.samples[i], c.samples[i]);
  }
}

TEST(WavCodecTest, UnsupportedOrBrokenSoundsAreRefused) {
  auto cut = Wav(1, 1, 16, {1, 2, 3, 4});
  // The header still promises 4 bytes of data while 2 are left.
  cut.resize(cut.size() - 2);
  // A format chunk, then an odd-sized chunk that ends the file without its pad byte.
  std::vector<std::uint8_t> unpadded = Wav(1, 1, 16, {});
  // With no samples the data chunk is just its tag and its length, 8 bytes, so this removes it
  // whole.
  unpadded.resize(unpadded.size() - 8);  // no data chunk
  // The chunk declares 3 bytes, so with its padding the next one would start one byte past the end
  // of the file. The reader must stop there and report the missing data chunk.
  unpadded.insert(unpadded.end(), {'j', 'u', 'n', 'k', 3, 0, 0, 0, 'x', 'y', 'z'});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"ADPCM", Wav(2, 1, 4, {1, 2}), "unsupported encoding (format 2, 4 bits)"},
      {"data cut short", cut, "cut short"},
      {"not RIFF", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV file"},
      {"an odd last chunk without its pad byte", unpadded, "no data chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      WavCodec::Decode(c.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const BundleError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace quarle::engine
