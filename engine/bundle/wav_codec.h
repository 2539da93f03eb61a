#pragma once
// WAV (RIFF) sound for the audio clips in bundles: PCM with 8, 16, 24 or 32 bits per
// sample, or 32-bit IEEE float, any number of channels. Samples come out as floats in -1..1,
// interleaved, as audio clips keep them.

#include <cstdint>
#include <span>
#include <vector>

namespace quarle::engine {

struct WavSound {
  int channels = 1;
  int frequency = 44100;
  std::vector<float> samples;  // interleaved
};

class WavCodec {
 public:
  // Throws BundleError: not a RIFF/WAVE file, no "fmt " or "data" chunk, an unsupported
  // encoding, a data chunk cut short.
  static WavSound Decode(std::span<const std::uint8_t> bytes);
  // 16-bit PCM (the samples clamped to -1..1).
  static std::vector<std::uint8_t> Encode16(const WavSound& sound);
};

}  // namespace quarle::engine
