/*
 * Converts between WAV bytes and interleaved float samples. Decode walks the chunks to find the
 * format and the data, checks that the encoding is one it can read, then converts sample by
 * sample; Encode16 writes a 44-byte header and 16-bit samples. Numbers are put together and taken
 * apart byte by byte, low byte first, so neither the machine's byte order nor alignment matters.
 * Decoding divides by 32768 and encoding multiplies by 32767, so a sample of 32767 comes back as
 * 32766.
 */
#include "engine/bundle/wav_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/bundle/bundle_error.h"

namespace quarle::engine {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

}  // namespace

WavSound WavCodec::Decode(std::span<const std::uint8_t> bytes) {
  // The RIFF size in bytes 4 to 7 is not used; the span's own length sets the bounds.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw BundleError("not a WAV file");
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  // `at` never passes the end, so the unsigned subtraction cannot wrap. Fewer than 8 bytes left
  // cannot hold a chunk header and end the walk.
  while (bytes.size() - at >= 8) {
    const std::uint32_t size = U32(bytes.data() + at + 4);
    const std::uint8_t* body = bytes.data() + at + 8;
    const std::size_t available = bytes.size() - at - 8;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
      // The fields read below end at byte 16 of the body. The extensible form also reads bytes 24
      // and 25, hence its own test for 26.
      if (size < 16 || size > available) throw BundleError("WAV: bad format chunk");
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      bits = U16(body + 14);
      // WAVE_FORMAT_EXTENSIBLE carries the real format in the first two bytes of its GUID.
      if (format == kExtensible && size >= 26) format = U16(body + 24);
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      // The walk stops at the first data chunk, so a format chunk that comes after it is not seen.
      if (size > available) throw BundleError("WAV: the data chunk is cut short");
      data = body;
      dataSize = size;
      break;
    }
    // No data chunk has been found at this point, so stopping here ends in one of the errors
    // below. Otherwise a chunk of 5 bytes at offset 12 moves on to 12 + 8 + 5 + 1 = 26.
    if (size > available) break;
    // Chunks are padded to an even length; the last one may lack its pad byte.
    at = std::min(bytes.size(), at + 8 + size + (size & 1));
  }
  if (channels == 0 || rate == 0) throw BundleError("WAV: no format chunk");
  if (data == nullptr) throw BundleError("WAV: no data chunk");
  const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool ieee = format == kFloat && bits == 32;
  if (!pcm && !ieee)
    throw BundleError("WAV: unsupported encoding (format " + std::to_string(format) + ", " +
                      std::to_string(bits) + " bits)");
  if (rate > 1'000'000) throw BundleError("WAV: unsupported sample rate");

  WavSound sound;
  sound.channels = channels;
  sound.frequency = static_cast<int>(rate);
  const std::size_t width = bits / 8;
  // With 16-bit stereo, 10 bytes hold 5 samples, of which 4 are kept as two whole frames.
  const std::size_t count = dataSize / width / channels * channels;  // whole frames only
  sound.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = data + i * width;
    float v = 0;
    if (ieee) {
      // The bits are copied as they are, without scaling or clamping.
      std::uint32_t raw = U32(p);
      std::memcpy(&v, &raw, 4);
    } else if (bits == 8) {
      // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
      v = (static_cast<int>(p[0]) - 128) / 128.0f;
    } else if (bits == 16) {
      v = static_cast<std::int16_t>(U16(p)) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes go into the upper 24 bits so that their sign lands in bit 31; the shift
      // back by 8 then extends it. FF FF FF becomes -1, not 16777215.
      const std::int32_t s =
          static_cast<std::int32_t>((std::uint32_t{p[0]} << 8) | (std::uint32_t{p[1]} << 16) |
                                    (std::uint32_t{p[2]} << 24)) >>
          8;
      v = static_cast<float>(s) / 8388608.0f;
    } else {
      v = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
    }
    sound.samples[i] = v;
  }
  return sound;
}

std::vector<std::uint8_t> WavCodec::Encode16(const WavSound& sound) {
  const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // The RIFF size counts what follows it: the other 36 header bytes and the samples.
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kPcm);
  Put16(out, static_cast<std::uint16_t>(sound.channels));
  Put32(out, static_cast<std::uint32_t>(sound.frequency));
  // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100.
  Put32(out, static_cast<std::uint32_t>(sound.frequency * sound.channels * 2));
  Put16(out, static_cast<std::uint16_t>(sound.channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataSize);
  for (float s : sound.samples) {
    // Clamping first keeps the rounded value within 16 bits: 1 gives 32767 and -1 gives -32767.
    const float c = std::clamp(s, -1.0f, 1.0f);
    const auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
    Put16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

}  // namespace quarle::engine
