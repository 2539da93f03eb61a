#pragma once
// DES in CBC mode with PKCS7 padding (the cipher of the byte-array utilities), on OpenSSL.
// DES lives in OpenSSL 3's legacy provider; it is loaded into a library context of our own,
// so the process-wide defaults that TLS and the digests use stay as they are.
//
// A DesCbc object is one streaming pass: feed any number of chunks with Update, then Final
// once. Whole buffers go through Encrypt and Decrypt.

#include <cstdint>
#include <span>
#include <vector>

struct evp_cipher_ctx_st;

namespace quarle::engine {

enum class CipherDirection { Encrypt, Decrypt };

class DesCbc {
 public:
  static constexpr std::size_t kBlockSize = 8;
  static constexpr std::size_t kKeySize = 8;

  // Key and initialisation vector must be 8 bytes each (std::invalid_argument otherwise).
  // Parity bits of the key are ignored and weak keys are accepted, as the managed side does.
  DesCbc(CipherDirection direction, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv);
  ~DesCbc();
  DesCbc(DesCbc&& other) noexcept;
  DesCbc& operator=(DesCbc&& other) noexcept;
  DesCbc(const DesCbc&) = delete;
  DesCbc& operator=(const DesCbc&) = delete;

  // Appends the output that `input` completes to `output` (whole blocks only; a decryptor
  // holds back the last block until Final, since it may carry the padding).
  void Update(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output);
  // Appends the last block(s): the padded final block when encrypting, the last block without
  // its padding when decrypting. Decryption throws std::runtime_error when the total input was
  // not a whole number of blocks or the padding is wrong. The object is spent afterwards.
  void Final(std::vector<std::uint8_t>& output);

  static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> data,
                                           std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> iv);
  static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> data,
                                           std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> iv);

 private:
  evp_cipher_ctx_st* ctx_ = nullptr;
  CipherDirection direction_;
  std::uint64_t inputBytes_ = 0;
  bool finished_ = false;
};

}  // namespace quarle::engine
