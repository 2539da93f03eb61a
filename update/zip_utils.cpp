/*
 * Wraps the engine's zlib codec for whole byte vectors; both Decompress forms meet in the ranged
 * one, which checks the range before inflating.
 */
#include "update/zip_utils.h"

#include <span>
#include <stdexcept>
#include <string>

#include "engine/crypto/zlib_codec.h"

namespace quarle {
namespace {

// The managed utilities run the codec through a buffer of this size per call.
constexpr std::size_t kBuffer = 1024;

}  // namespace

std::vector<std::uint8_t> ZipUtils::Compress(const std::vector<std::uint8_t>& content) {
  return engine::Zlib::Compress(content, engine::Zlib::kBestCompression, kBuffer);
}

std::vector<std::uint8_t> ZipUtils::Decompress(const std::vector<std::uint8_t>& content) {
  return Decompress(content, 0, content.size());
}

std::vector<std::uint8_t> ZipUtils::Decompress(const std::vector<std::uint8_t>& content, std::size_t offset,
                                               std::size_t count) {
  // Comes before the range check, so empty content is returned whatever the offset and count.
  if (content.empty()) return content;
  // Subtracting after the offset test cannot wrap, as offset + count could. With 10 bytes and
  // offset 4, a count of 7 exceeds 6 and throws.
  if (offset > content.size() || count > content.size() - offset) {
    throw std::out_of_range("ZipUtils.Decompress: " + std::to_string(count) + " bytes from offset " +
                            std::to_string(offset) + " run past the end of " +
                            std::to_string(content.size()) + " bytes");
  }
  return engine::Zlib::Inflate(std::span(content).subspan(offset, count), nullptr, kBuffer);
}

}  // namespace quarle
