// Throughput of the player's crypto and of the log-line format: the resource update hashes
// every downloaded bundle, the cipher utilities run in 512 KiB chunks, and every log line
// goes through the composite format.
#include <benchmark/benchmark.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/crypto/des_cbc.h"
#include "engine/crypto/ed25519.h"
#include "engine/crypto/md5.h"
#include "engine/crypto/zlib_codec.h"
#include "engine/text/composite_format.h"

namespace {

using quarle::engine::CipherDirection;
using quarle::engine::DesCbc;

// Each benchmark builds its input before the timed loop, so that only the operation under test is
// measured, and hands the result to DoNotOptimize so that the work is not dropped. The generator's
// seed is fixed, which gives the same bytes on every run and keeps results comparable.
// Compressible data uses only the values 0 to 15, four bits of information per byte, so that the
// zlib benchmarks have something to shrink.
std::vector<std::uint8_t> Data(std::size_t n, bool compressible) {
  std::mt19937 rng(1);
  std::vector<std::uint8_t> data(n);
  for (auto& b : data) b = static_cast<std::uint8_t>(compressible ? rng() % 16 : rng());
  return data;
}

constexpr std::size_t kChunk = 512 * 1024;

void Md5OfBuffer(benchmark::State& state) {
  auto data = Data(static_cast<std::size_t>(state.range(0)), false);
  for (auto _ : state) benchmark::DoNotOptimize(quarle::engine::Md5::Of(data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(Md5OfBuffer)->Arg(4 << 10)->Arg(4 << 20);

// The check a signed update adds: one Ed25519 verification of a 200-bundle list, beside the
// MD5 of one 100 KiB bundle (what the update does 200 times anyway).
std::string List200() {
  std::string list = "5|1.0.3\n";
  // Each entry is 75 characters plus the digits of its index, so the signed text comes to about 15
  // KB.
  for (int i = 0; i < 200; ++i)
    list += "ui/screen" + std::to_string(i) + ".template.brund3d|0123456789abcdef0123456789abcdef|102400|False|5\n";
  return list;
}

void Ed25519VerifyList200(benchmark::State& state) {
  const std::string list = List200();
  // The span borrows the string's storage, so the list has to stay alive and unchanged through the
  // loop.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(list.data()), list.size());
  const auto keys = quarle::engine::Ed25519::Generate();
  const auto key = *quarle::engine::Ed25519::PublicKeyFromBase64(keys.publicBase64);
  const auto signature = quarle::engine::Ed25519::Sign(keys.privatePem, bytes);
  for (auto _ : state) benchmark::DoNotOptimize(quarle::engine::Ed25519::Verify(key, bytes, signature));
}
BENCHMARK(Ed25519VerifyList200);

void DesEncryptInChunks(benchmark::State& state) {
  auto data = Data(4 << 20, false);
  std::vector<std::uint8_t> key(8, 0x31), iv(8, 0x42), out;
  // Room for one 8-byte block beyond the input; clear() keeps the capacity, so later iterations
  // reuse the buffer.
  out.reserve(data.size() + 8);
  for (auto _ : state) {
    out.clear();
    // CBC chains each block to the one before, so one cipher object takes all chunks of an
    // iteration, and a new one starts the next from the same IV.
    DesCbc cipher(CipherDirection::Encrypt, key, iv);
    // 4 MiB is exactly eight chunks. A size that is not a multiple of kChunk would make the last
    // subspan run past the end.
    for (std::size_t i = 0; i < data.size(); i += kChunk)
      cipher.Update(std::span(data).subspan(i, kChunk), out);
    cipher.Final(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(DesEncryptInChunks);

void ZlibCompressLevel9(benchmark::State& state) {
  auto data = Data(1 << 20, true);
  for (auto _ : state) benchmark::DoNotOptimize(quarle::engine::Zlib::Compress(data, 9, 1024));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(ZlibCompressLevel9);

void ZlibInflate(benchmark::State& state) {
  auto data = Data(1 << 20, true);
  auto packed = quarle::engine::Zlib::Compress(data, 9);
  for (auto _ : state) benchmark::DoNotOptimize(quarle::engine::Zlib::Inflate(packed, nullptr, 1024));
  // Counts the inflated size, not the packed one, so the rate compares directly with that of
  // ZlibCompressLevel9.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(ZlibInflate);

void LogLineFormat(benchmark::State& state) {
  // Read once, so that the clock call stays out of the timing.
  auto now = quarle::engine::DateTime::Now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(quarle::engine::Format("[{0:yyyy-MM-dd HH:mm:ss.fff}]: {1}", {now, "检查热更"}));
  }
}
BENCHMARK(LogLineFormat);

void FloatF2(benchmark::State& state) {
  float size = 1536.37f;
  for (auto _ : state) benchmark::DoNotOptimize(quarle::engine::Format("{0:f2}K", {size}));
}
BENCHMARK(FloatF2);

}  // namespace
