#pragma once
// Deflate and inflate in the zlib format (RFC 1950: header, deflate data, Adler-32), on zlib.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quarle::engine {

class Zlib {
 public:
  static constexpr int kDefaultLevel = -1;  // zlib's default, currently 6
  static constexpr int kBestCompression = 9;
  static constexpr std::size_t kDefaultBuffer = 64 * 1024;

  // The whole of `data` as one zlib stream. `level` is -1 (default) or 0..9, otherwise
  // std::invalid_argument. `bufferSize` is the size of the output buffer that each deflate
  // call fills. At levels 1..9 it changes only the number of calls; at level 0 the stored
  // blocks are cut to the buffer, so the bytes differ (the data inside does not).
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data, int level = kDefaultLevel,
                                            std::size_t bufferSize = kDefaultBuffer);

  // Inflates the zlib stream at the start of `data`. Decoding stops at the end of the stream:
  // bytes after it are not read, and `consumed`, when given, receives the length of the
  // stream so callers can tell whether anything followed it. Throws std::runtime_error when
  // the data ends before the stream does (truncated input) or is not a valid zlib stream.
  static std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t> data,
                                           std::size_t* consumed = nullptr,
                                           std::size_t bufferSize = kDefaultBuffer);
};

}  // namespace quarle::engine
