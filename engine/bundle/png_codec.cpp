#include "engine/bundle/png_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/bundle/bundle_error.h"

namespace quarle::engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t ReadU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

int Channels(int colourType) {
  switch (colourType) {
    case 0:
      return 1;
    case 2:
      return 3;
    case 3:
      return 1;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

// Inflates exactly `expected` bytes; more or fewer is a damaged image.
std::vector<std::uint8_t> InflateExact(const std::vector<std::uint8_t>& in, std::size_t expected) {
  std::vector<std::uint8_t> out(expected);
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw BundleError("PNG: cannot start zlib");
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&zs, Z_FINISH);
  const std::size_t produced = expected - zs.avail_out;
  inflateEnd(&zs);
  if (rc == Z_STREAM_END && produced == expected) return out;
  if (rc == Z_BUF_ERROR && zs.avail_out == 0) throw BundleError("PNG: image data is longer than the image");
  if (rc == Z_STREAM_END || rc == Z_BUF_ERROR) throw BundleError("PNG: image data ends early");
  throw BundleError("PNG: damaged image data");
}

std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

void Unfilter(std::vector<std::uint8_t>& data, int height, std::size_t stride, int bpp) {
  std::vector<std::uint8_t> zero(stride, 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = data.data() + static_cast<std::size_t>(y) * (stride + 1);
    const std::uint8_t filter = row[0];
    std::uint8_t* cur = row + 1;
    const std::uint8_t* prev = y == 0 ? zero.data() : row - stride;
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= static_cast<std::size_t>(bpp) ? cur[i - bpp] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<std::size_t>(bpp) ? prev[i - bpp] : 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          cur[i] = static_cast<std::uint8_t>(cur[i] + a);
          break;
        case 2:
          cur[i] = static_cast<std::uint8_t>(cur[i] + b);
          break;
        case 3:
          cur[i] = static_cast<std::uint8_t>(cur[i] + ((a + b) >> 1));
          break;
        case 4:
          cur[i] = static_cast<std::uint8_t>(cur[i] + Paeth(a, b, c));
          break;
        default:
          throw BundleError("PNG: unknown row filter " + std::to_string(filter));
      }
    }
  }
}

}  // namespace

PngImage PngCodec::Decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) throw BundleError("not a PNG image");
  std::size_t at = 8;
  int width = 0, height = 0, depth = 0, colourType = -1;
  std::vector<std::uint8_t> idat, palette, trns;
  bool ended = false;
  while (!ended) {
    if (bytes.size() - at < 12) throw BundleError("PNG: the file ends inside a chunk");
    const std::uint32_t length = ReadU32(bytes.data() + at);
    if (length > bytes.size() - at - 12) throw BundleError("PNG: the file ends inside a chunk");
    const std::uint8_t* type = bytes.data() + at + 4;
    const std::uint8_t* data = type + 4;
    const std::uint32_t crc = ReadU32(data + length);
    if (crc32(0, type, length + 4) != crc) throw BundleError("PNG: chunk checksum mismatch");
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (colourType < 0 && name != "IHDR") throw BundleError("PNG: the header chunk is not first");
    if (name == "IHDR") {
      if (length != 13) throw BundleError("PNG: bad header chunk");
      width = static_cast<int>(std::min<std::uint32_t>(ReadU32(data), 1u << 30));
      height = static_cast<int>(std::min<std::uint32_t>(ReadU32(data + 4), 1u << 30));
      depth = data[8];
      colourType = data[9];
      if (data[10] != 0 || data[11] != 0) throw BundleError("PNG: unknown compression or filter method");
      if (data[12] != 0) throw BundleError("PNG: interlaced images are not supported");
      if (Channels(colourType) == 0) throw BundleError("PNG: unknown colour type");
      if (depth != 8) throw BundleError("PNG: only 8 bits per channel are supported");
      if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw BundleError("PNG: image size " + std::to_string(width) + "x" + std::to_string(height) +
                          " is not supported");
    } else if (name == "PLTE") {
      palette.assign(data, data + length);
    } else if (name == "tRNS") {
      trns.assign(data, data + length);
    } else if (name == "IDAT") {
      idat.insert(idat.end(), data, data + length);
    } else if (name == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (colourType == 3 && palette.empty()) throw BundleError("PNG: palette image without palette");

  const int channels = Channels(colourType);
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> raw = InflateExact(idat, (stride + 1) * static_cast<std::size_t>(height));
  Unfilter(raw, height, stride, channels);

  PngImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = raw.data() + static_cast<std::size_t>(y) * (stride + 1) + 1;
    // PNG rows run top first; textures keep the bottom row first.
    std::uint8_t* dst = image.rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
    for (int x = 0; x < width; ++x, dst += 4) {
      const std::uint8_t* p = src + static_cast<std::size_t>(x) * channels;
      switch (colourType) {
        case 0:
          dst[0] = dst[1] = dst[2] = p[0];
          dst[3] = 255;
          break;
        case 4:
          dst[0] = dst[1] = dst[2] = p[0];
          dst[3] = p[1];
          break;
        case 2:
          dst[0] = p[0], dst[1] = p[1], dst[2] = p[2];
          dst[3] = 255;
          break;
        case 6:
          std::memcpy(dst, p, 4);
          break;
        case 3: {
          const std::size_t i = p[0];
          if (i * 3 + 2 >= palette.size()) throw BundleError("PNG: palette index out of range");
          dst[0] = palette[i * 3], dst[1] = palette[i * 3 + 1], dst[2] = palette[i * 3 + 2];
          dst[3] = i < trns.size() ? trns[i] : 255;
          break;
        }
      }
    }
  }
  return image;
}

std::vector<std::uint8_t> PngCodec::Encode(const PngImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    throw BundleError("PNG: the pixels do not match the image size");
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * image.height);
  for (int y = image.height - 1; y >= 0; --y) {
    raw.push_back(0);
    const auto* row = image.rgba.data() + static_cast<std::size_t>(y) * stride;
    raw.insert(raw.end(), row, row + stride);
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw BundleError("PNG: cannot compress the image");
  packed.resize(size);

  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(image.width));
  PutU32(header, static_cast<std::uint32_t>(image.height));
  for (std::uint8_t b : {8, 6, 0, 0, 0})
    header.push_back(b);  // 8 bits, RGBA, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace quarle::engine
