#pragma once
// MD5 digests on OpenSSL's EVP interface: one-shot for byte strings, incremental for data
// that arrives in pieces (a file read in chunks, a download body), and for whole files.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace quarle::engine {

class Md5 {
 public:
  using Digest = std::array<std::uint8_t, 16>;

  // Ready for Update; throws std::runtime_error when OpenSSL cannot set up the digest.
  Md5();
  ~Md5();
  Md5(Md5&& other) noexcept;
  Md5& operator=(Md5&& other) noexcept;
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;

  void Update(std::span<const std::uint8_t> data);
  void Update(std::string_view data);
  // The digest of everything fed since construction or the last Final; the hasher then starts
  // over, so one object can hash many files in turn.
  Digest Final();

  static Digest Of(std::span<const std::uint8_t> data);
  static Digest Of(std::string_view data);
  // Reads the file in chunks; `size`, when given, receives its length in bytes. A file that
  // cannot be opened or read throws std::filesystem::filesystem_error.
  static Digest OfFile(const std::filesystem::path& path, std::uint64_t* size = nullptr);
  // 32 lower-case hex digits.
  static std::string ToHex(const Digest& digest);

 private:
  evp_md_ctx_st* ctx_ = nullptr;
};

}  // namespace quarle::engine
