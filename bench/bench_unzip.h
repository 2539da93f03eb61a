#pragma once
// The baseline of the bundle benchmarks: read a file whole and unzip every entry with libzip
// directly, with no container, index or asset decoding on top.

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/io/file_io.h"

namespace quarle::bench {

// `entry` is a scratch buffer reused across calls.
inline void ReadAndUnzip(const std::filesystem::path& path, std::vector<std::uint8_t>& entry) {
  auto bytes = engine::FileIO::ReadBytes(path);
  if (!bytes) return;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
  zip_t* za = src != nullptr ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
  if (za == nullptr) {
    if (src != nullptr) zip_source_free(src);
    zip_error_fini(&error);
    return;
  }
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
    entry.resize(st.size);
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, entry.data(), entry.size());
    zip_fclose(f);
    benchmark::DoNotOptimize(entry.data());
  }
  zip_discard(za);
  zip_error_fini(&error);
}

}  // namespace quarle::bench
