#pragma once
// zlib-format compression of byte arrays for the hot-fix code.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarle {

class ZipUtils {
 public:
  // Deflate at level 9 with the zlib header and Adler-32 trailer.
  static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& content);
  // Decompress(content, 0, content.size()).
  static std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& content);
  // Inflates the zlib stream in the `count` bytes of `content` from `offset`. An empty
  // `content` comes back as it is. Inflation stops at the end of the stream; bytes after it
  // inside the range are ignored. A range past the end of `content` throws std::out_of_range;
  // a range that ends inside the stream (truncated data) or holds no valid stream throws
  // std::runtime_error, so a cut download never passes for a shorter file.
  static std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& content, std::size_t offset,
                                              std::size_t count);
};

}  // namespace quarle
