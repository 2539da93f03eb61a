/*
 * Compresses and inflates whole buffers with zlib's streaming calls. Both directions run the same
 * loop: hand over the next input slice once the last is used up, let zlib fill a fixed buffer,
 * append what it wrote, and stop at Z_STREAM_END. The z_stream is released by hand on each exit
 * after a successful init, so a new early exit must do so too.
 */
#include "engine/crypto/zlib_codec.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace quarle::engine {
namespace {

// zlib counts in uInt; larger inputs go in slices of this size.
constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max() / 2;

// zlib sets msg only for some failures, so the bare code is the fallback.
std::string Detail(const z_stream& stream, int code) {
  if (stream.msg != nullptr) return stream.msg;
  return "zlib error " + std::to_string(code);
}

// Zero would leave zlib no room to make progress; the upper limit keeps the later cast to uInt
// from cutting the size.
void CheckBuffer(std::size_t bufferSize) {
  if (bufferSize == 0 || bufferSize > kMaxSlice) {
    throw std::invalid_argument("zlib: the buffer size must be between 1 and " + std::to_string(kMaxSlice));
  }
}

}  // namespace

std::vector<std::uint8_t> Zlib::Compress(std::span<const std::uint8_t> data, int level,
                                         std::size_t bufferSize) {
  if (level < -1 || level > 9) {
    throw std::invalid_argument("zlib: the compression level must be -1 or 0..9, not " +
                                std::to_string(level));
  }
  CheckBuffer(bufferSize);
  z_stream stream{};
  int code = deflateInit(&stream, level);
  if (code != Z_OK) throw std::runtime_error("zlib: cannot start compression (" + Detail(stream, code) + ")");

  std::vector<std::uint8_t> output;
  std::vector<std::uint8_t> buffer(bufferSize);
  std::size_t offset = 0;
  // Each pass fills the buffer at most once and appends what it got, until deflate reports
  // the end of the stream.
  while (true) {
    if (stream.avail_in == 0 && offset < data.size()) {
      std::size_t n = std::min(data.size() - offset, kMaxSlice);
      stream.next_in = const_cast<Bytef*>(data.data() + offset);
      stream.avail_in = static_cast<uInt>(n);
      offset += n;
    }
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    // Decided after the slice is loaded, so Z_FINISH goes with the last one and stays on until the
    // stream ends. Empty data gets it on the first pass and still yields a complete stream.
    int flush = offset == data.size() ? Z_FINISH : Z_NO_FLUSH;
    code = deflate(&stream, flush);
    if (code == Z_STREAM_ERROR) {
      deflateEnd(&stream);
      throw std::runtime_error("zlib: compression failed (" + Detail(stream, code) + ")");
    }
    // deflate moves next_out past the last byte it wrote, so it marks the end of the valid part of
    // the buffer.
    output.insert(output.end(), buffer.data(), stream.next_out);
    if (code == Z_STREAM_END) break;
  }
  deflateEnd(&stream);
  return output;
}

std::vector<std::uint8_t> Zlib::Inflate(std::span<const std::uint8_t> data, std::size_t* consumed,
                                        std::size_t bufferSize) {
  CheckBuffer(bufferSize);
  z_stream stream{};
  int code = inflateInit(&stream);
  if (code != Z_OK)
    throw std::runtime_error("zlib: cannot start decompression (" + Detail(stream, code) + ")");

  std::vector<std::uint8_t> output;
  std::vector<std::uint8_t> buffer(bufferSize);
  std::size_t offset = 0;
  while (true) {
    if (stream.avail_in == 0 && offset < data.size()) {
      std::size_t n = std::min(data.size() - offset, kMaxSlice);
      stream.next_in = const_cast<Bytef*>(data.data() + offset);
      stream.avail_in = static_cast<uInt>(n);
      offset += n;
    }
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    code = inflate(&stream, Z_NO_FLUSH);
    // Appended before the code is examined, because the call that returns Z_STREAM_END may also
    // deliver the last bytes.
    output.insert(output.end(), buffer.data(), stream.next_out);
    if (code == Z_STREAM_END) break;
    if (code == Z_OK) continue;
    // Only the current slice ran out; the next pass loads another.
    if (code == Z_BUF_ERROR && stream.avail_in == 0 && offset < data.size()) continue;
    // Z_BUF_ERROR means no progress was possible. With room left in the output buffer that
    // can only be because the input ran out: the data ends inside the stream.
    if (code == Z_BUF_ERROR && stream.avail_in == 0 && offset == data.size()) {
      inflateEnd(&stream);
      throw std::runtime_error(
          "zlib: the compressed data ends before the end of the stream (truncated after " +
          std::to_string(data.size()) + " bytes)");
    }
    // Z_NEED_DICT is a request rather than an error code, so it gets its own wording.
    std::string detail = code == Z_NEED_DICT ? "the stream needs a preset dictionary" : Detail(stream, code);
    inflateEnd(&stream);
    throw std::runtime_error("zlib: the data is not a valid zlib stream (" + detail + ")");
  }
  // Takes back what zlib left unread: with 100 bytes handed over and 10 still in avail_in, the
  // stream was 90 long. A failed call does not set it.
  if (consumed != nullptr) *consumed = offset - stream.avail_in;
  inflateEnd(&stream);
  return output;
}

}  // namespace quarle::engine
