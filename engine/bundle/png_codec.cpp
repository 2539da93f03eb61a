#include "engine/bundle/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/bundle/bundle_error.h"

namespace quarle::engine {
namespace {

// libpng reports errors by calling back and never returning; the callback jumps back to the
// setjmp of the stage that was running. The stages below keep no C++ object alive across a
// jump: they fill plain memory prepared by their callers and report failure by return value.
struct Io {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
  std::vector<std::uint8_t>* out = nullptr;
  char error[200] = {};
};

Io& IoOf(png_structp png) { return *static_cast<Io*>(png_get_error_ptr(png)); }

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  Io& io = IoOf(png);
  std::snprintf(io.error, sizeof io.error, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep into, png_size_t length) {
  Io& io = *static_cast<Io*>(png_get_io_ptr(png));
  if (length > io.size - io.at) png_error(png, "the file ends early");
  std::memcpy(into, io.data + io.at, length);
  io.at += length;
}

void WriteBytes(png_structp png, png_bytep from, png_size_t length) {
  Io& io = *static_cast<Io*>(png_get_io_ptr(png));
  // A failed growth must not throw through libpng's C frames.
  try {
    io.out->insert(io.out->end(), from, from + length);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

void FlushNothing(png_structp) {}

// The largest image a deflate stream of `compressed` bytes can expand to: deflate never
// reaches more than about 1032 to 1.
constexpr std::size_t kMaxInflateRatio = 1100;

struct Header {
  png_uint_32 width = 0, height = 0;
};

// Reads the chunks up to the image data and sets up the conversion to 8-bit RGBA.
bool ReadHeader(png_structp png, png_infop info, Header& header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  header.width = png_get_image_width(png, info);
  header.height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  png_set_strip_16(png);
  png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

bool WriteImage(png_structp png, png_infop info, int width, int height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

// libpng's state for one image, read or written, released with it.
class Codec {
 public:
  enum class Mode { Read, Write };
  Codec(Mode mode, Io& io) : mode_(mode) {
    png = mode == Mode::Read ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, OnError, OnWarning)
                             : png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, OnError, OnWarning);
    if (png != nullptr) info = png_create_info_struct(png);
    if (info == nullptr) {
      Release();
      throw BundleError("PNG: cannot start libpng");
    }
  }
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;
  ~Codec() { Release(); }
  png_structp png = nullptr;
  png_infop info = nullptr;

 private:
  void Release() {
    if (png == nullptr) return;
    if (mode_ == Mode::Read)
      png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    else
      png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  }
  Mode mode_;
};

// PNG rows run top first; textures keep the bottom row first.
std::vector<png_bytep> RowsBottomFirst(std::uint8_t* pixels, int width, int height) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = pixels + (height - 1 - y) * stride;
  return rows;
}

}  // namespace

PngImage PngCodec::Decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) throw BundleError("not a PNG image");
  Io io;
  io.data = bytes.data();
  io.size = bytes.size();
  Codec codec(Codec::Mode::Read, io);
  png_structp png = codec.png;
  png_infop info = codec.info;
  png_set_read_fn(png, &io, ReadBytes);

  Header header;
  if (!ReadHeader(png, info, header)) throw BundleError(std::string("PNG: ") + io.error);
  const std::size_t pixels = static_cast<std::size_t>(header.width) * header.height;
  if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide)
    throw BundleError("PNG: image size " + std::to_string(header.width) + "x" +
                      std::to_string(header.height) + " is not supported");
  // At least one byte per row (its filter) must be inflated for every row: a header that
  // claims more than the file can carry is refused before its buffer is made.
  if (header.height + pixels / 8 > bytes.size() * kMaxInflateRatio)
    throw BundleError("PNG: the image is larger than its data can hold");
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(header.width) * 4)
    throw BundleError("PNG: unexpected row layout after conversion");

  PngImage image;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  image.rgba.resize(pixels * 4);
  std::vector<png_bytep> rows = RowsBottomFirst(image.rgba.data(), image.width, image.height);
  if (!ReadRows(png, info, rows.data())) throw BundleError(std::string("PNG: ") + io.error);
  return image;
}

std::vector<std::uint8_t> PngCodec::Encode(const PngImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    throw BundleError("PNG: the pixels do not match the image size");
  const std::vector<png_bytep> rows =
      RowsBottomFirst(const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height);
  return EncodeRows(image.width, std::span<const std::uint8_t* const>(rows.data(), rows.size()));
}

std::vector<std::uint8_t> PngCodec::EncodeRows(int width, std::span<const std::uint8_t* const> rowsTopFirst) {
  if (width <= 0 || rowsTopFirst.empty()) throw BundleError("PNG: the pixels do not match the image size");
  std::vector<std::uint8_t> out;
  Io io;
  io.out = &out;
  Codec codec(Codec::Mode::Write, io);
  png_structp png = codec.png;
  png_infop info = codec.info;
  png_set_write_fn(png, &io, WriteBytes, FlushNothing);
  // libpng only reads the rows it is given.
  std::vector<png_bytep> rows;
  rows.reserve(rowsTopFirst.size());
  for (const std::uint8_t* row : rowsTopFirst) rows.push_back(const_cast<png_bytep>(row));
  if (!WriteImage(png, info, width, static_cast<int>(rows.size()), rows.data()))
    throw BundleError(std::string("PNG: ") + io.error);
  return out;
}

}  // namespace quarle::engine
