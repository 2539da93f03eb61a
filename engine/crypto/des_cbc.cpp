/*
 * Encrypts and decrypts bytes with DES-CBC through OpenSSL's EVP interface. A process-wide holder
 * loads the providers and fetches the cipher on first use; each DesCbc then owns a context set up
 * with that cipher, a key and an initialisation vector. Data passes through Update, which appends
 * finished blocks to the caller's vector and counts the input, and then through Final, which uses
 * that count to check a ciphertext's length before it closes the stream. The static one-shot calls
 * run the same sequence on a temporary object.
 */
#include "engine/crypto/des_cbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace quarle::engine {
namespace {

// Takes the oldest queued error of this thread and drops the rest, so that a later failure does
// not report a stale cause.
std::string OpenSslError() {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "no detail from OpenSSL";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

// The library context that holds the legacy provider (for DES) and the default provider (for
// everything the legacy one lacks), and the cipher fetched from it. Built once per process,
// on first use; fetched ciphers are safe to share between threads.
class DesProvider {
 public:
  static const EVP_CIPHER* Cipher() {
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static DesProvider provider;
    return provider.cipher_;
  }

 private:
  DesProvider() {
    libctx_ = OSSL_LIB_CTX_new();
    if (libctx_ == nullptr) throw std::runtime_error("DES: cannot create an OpenSSL library context");
    legacy_ = OSSL_PROVIDER_load(libctx_, "legacy");
    // Loading a provider explicitly turns off the automatic fallback to the default one in that
    // context, so both are loaded by hand.
    default_ = OSSL_PROVIDER_load(libctx_, "default");
    if (legacy_ == nullptr || default_ == nullptr) {
      // The detail is read before Release, whose OpenSSL calls could change the error queue.
      // Release is called by hand because a constructor that throws does not run its own
      // destructor.
      std::string detail = OpenSslError();
      Release();
      throw std::runtime_error("DES: cannot load OpenSSL's legacy provider (" + detail +
                               "); is ossl-modules/legacy.so installed?");
    }
    cipher_ = EVP_CIPHER_fetch(libctx_, "DES-CBC", nullptr);
    if (cipher_ == nullptr) {
      std::string detail = OpenSslError();
      Release();
      throw std::runtime_error("DES: OpenSSL has no DES-CBC cipher (" + detail + ")");
    }
  }
  ~DesProvider() { Release(); }

  // Works on a partly built object too. What came from the context goes first and the context
  // last; clearing the fields leaves nothing to free twice.
  void Release() {
    EVP_CIPHER_free(cipher_);
    if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
    if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
    OSSL_LIB_CTX_free(libctx_);
    cipher_ = nullptr;
    legacy_ = default_ = nullptr;
    libctx_ = nullptr;
  }

  OSSL_LIB_CTX* libctx_ = nullptr;
  OSSL_PROVIDER* legacy_ = nullptr;
  OSSL_PROVIDER* default_ = nullptr;
  EVP_CIPHER* cipher_ = nullptr;
};

const char* Name(CipherDirection direction) {
  return direction == CipherDirection::Encrypt ? "DES encryption" : "DES decryption";
}

std::vector<std::uint8_t> RunWhole(CipherDirection direction, std::span<const std::uint8_t> data,
                                   std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
  DesCbc cipher(direction, key, iv);
  std::vector<std::uint8_t> output;
  // Padding adds at most one block, so this one allocation covers the working room of Update and
  // Final: 16 bytes of plaintext reserve 24 and encrypt to exactly 24.
  output.reserve(data.size() + DesCbc::kBlockSize);
  cipher.Update(data, output);
  cipher.Final(output);
  return output;
}

}  // namespace

DesCbc::DesCbc(CipherDirection direction, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv)
    : direction_(direction) {
  // Both lengths are checked here because EVP_CipherInit_ex2 gets bare pointers and reads as many
  // bytes as the cipher needs.
  if (key.size() != kKeySize) {
    throw std::invalid_argument(std::string(Name(direction)) + ": the key must be 8 bytes, not " +
                                std::to_string(key.size()));
  }
  if (iv.size() != kBlockSize) {
    throw std::invalid_argument(std::string(Name(direction)) +
                                ": the initialisation vector must be 8 bytes, not " +
                                std::to_string(iv.size()));
  }
  const EVP_CIPHER* des = DesProvider::Cipher();
  ctx_ = EVP_CIPHER_CTX_new();
  if (ctx_ == nullptr)
    throw std::runtime_error(std::string(Name(direction)) + ": cannot allocate a cipher context");
  int enc = direction == CipherDirection::Encrypt ? 1 : 0;
  // Padding is on by default for EVP (PKCS7 with 8-byte blocks).
  if (EVP_CipherInit_ex2(ctx_, des, key.data(), iv.data(), enc, nullptr) != 1) {
    std::string detail = OpenSslError();
    // The destructor does not run when the constructor throws, so the context is freed here.
    EVP_CIPHER_CTX_free(ctx_);
    ctx_ = nullptr;
    throw std::runtime_error(std::string(Name(direction)) + ": cannot set up the cipher (" + detail + ")");
  }
}

DesCbc::~DesCbc() { EVP_CIPHER_CTX_free(ctx_); }

// The source keeps a null context: its Update and Final throw std::logic_error, and its destructor
// has nothing to free.
DesCbc::DesCbc(DesCbc&& other) noexcept
    : ctx_(std::exchange(other.ctx_, nullptr)),
      direction_(other.direction_),
      inputBytes_(other.inputBytes_),
      finished_(other.finished_) {}

DesCbc& DesCbc::operator=(DesCbc&& other) noexcept {
  if (this != &other) {
    EVP_CIPHER_CTX_free(ctx_);
    ctx_ = std::exchange(other.ctx_, nullptr);
    direction_ = other.direction_;
    inputBytes_ = other.inputBytes_;
    finished_ = other.finished_;
  }
  return *this;
}

void DesCbc::Update(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output) {
  if (ctx_ == nullptr || finished_)
    throw std::logic_error(std::string(Name(direction_)) + ": the cipher is spent");
  // EVP takes an int length; feed very large inputs in slices.
  constexpr std::size_t kSlice = 1 << 30;
  while (!input.empty()) {
    std::size_t n = std::min(input.size(), kSlice);
    std::size_t start = output.size();
    // The output of one call can exceed its input by bytes held from earlier calls: with 5 bytes
    // pending, 11 more complete 16. The extra block makes room for that, and the vector is cut to
    // the written length afterwards.
    output.resize(start + n + kBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx_, output.data() + start, &written, input.data(), static_cast<int>(n)) != 1) {
      output.resize(start);
      throw std::runtime_error(std::string(Name(direction_)) + " failed (" + OpenSslError() + ")");
    }
    output.resize(start + static_cast<std::size_t>(written));
    inputBytes_ += n;
    input = input.subspan(n);
  }
}

void DesCbc::Final(std::vector<std::uint8_t>& output) {
  if (ctx_ == nullptr || finished_)
    throw std::logic_error(std::string(Name(direction_)) + ": the cipher is spent");
  // Set before the checks, so a failed Final spends the object as well.
  finished_ = true;
  if (direction_ == CipherDirection::Decrypt && inputBytes_ % kBlockSize != 0) {
    throw std::runtime_error("DES decryption: the data is not a whole number of 8-byte blocks (" +
                             std::to_string(inputBytes_) + " bytes)");
  }
  // Zero passes the remainder test above, so empty input needs its own check.
  if (direction_ == CipherDirection::Decrypt && inputBytes_ == 0) {
    throw std::runtime_error("DES decryption: the data is empty; a ciphertext has at least one padded block");
  }
  std::size_t start = output.size();
  output.resize(start + kBlockSize);
  int written = 0;
  if (EVP_CipherFinal_ex(ctx_, output.data() + start, &written) != 1) {
    output.resize(start);
    std::string detail = OpenSslError();
    if (direction_ == CipherDirection::Decrypt) {
      throw std::runtime_error(
          "DES decryption: the padding is invalid (wrong key, initialisation vector or data; " + detail +
          ")");
    }
    throw std::runtime_error("DES encryption failed (" + detail + ")");
  }
  // Encryption adds a full block here, 8 bytes of pure padding if the input ended on a block
  // boundary. Decryption adds 0 to 7 bytes.
  output.resize(start + static_cast<std::size_t>(written));
}

std::vector<std::uint8_t> DesCbc::Encrypt(std::span<const std::uint8_t> data,
                                          std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> iv) {
  return RunWhole(CipherDirection::Encrypt, data, key, iv);
}

std::vector<std::uint8_t> DesCbc::Decrypt(std::span<const std::uint8_t> data,
                                          std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> iv) {
  return RunWhole(CipherDirection::Decrypt, data, key, iv);
}

}  // namespace quarle::engine
