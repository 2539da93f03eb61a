/*
 * Computes MD5 digests with an OpenSSL context owned by each hasher. Bytes go in through Update
 * and come out through Final, which also resets the context for the next message. The one-shot and
 * whole-file functions drive a temporary hasher through the same two steps, and a moved-from
 * hasher refuses both.
 */
#include "engine/crypto/md5.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/crypto/hex.h"

namespace quarle::engine {
namespace {

// Files are hashed through a buffer of this size: large enough that the read calls cost
// nothing next to the hashing, small enough to keep on the heap of any worker.
constexpr std::size_t kFileChunk = 512 * 1024;

// EVP digest calls return 1 on success, so any other value becomes an exception that names the
// step.
void Check(int ok, const char* what) {
  if (ok != 1) throw std::runtime_error(std::string("MD5: ") + what + " failed");
}

}  // namespace

Md5::Md5() : ctx_(EVP_MD_CTX_new()) {
  if (ctx_ == nullptr) throw std::runtime_error("MD5: cannot allocate a digest context");
  Check(EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr), "digest initialisation");
}

Md5::~Md5() { EVP_MD_CTX_free(ctx_); }

Md5::Md5(Md5&& other) noexcept : ctx_(std::exchange(other.ctx_, nullptr)) {}

Md5& Md5::operator=(Md5&& other) noexcept {
  if (this != &other) {
    EVP_MD_CTX_free(ctx_);
    ctx_ = std::exchange(other.ctx_, nullptr);
  }
  return *this;
}

void Md5::Update(std::span<const std::uint8_t> data) {
  if (ctx_ == nullptr) throw std::logic_error("MD5: the hasher was moved from");
  // Empty data leaves the digest unchanged, and skipping it keeps a null pointer from an empty
  // span away from OpenSSL.
  if (!data.empty()) Check(EVP_DigestUpdate(ctx_, data.data(), data.size()), "digest update");
}

void Md5::Update(std::string_view data) {
  Update(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

Md5::Digest Md5::Final() {
  if (ctx_ == nullptr) throw std::logic_error("MD5: the hasher was moved from");
  Digest digest{};
  unsigned int length = 0;
  Check(EVP_DigestFinal_ex(ctx_, digest.data(), &length), "digest finalisation");
  // A finalised context takes no more data until it is initialised again.
  Check(EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr), "digest initialisation");
  return digest;
}

Md5::Digest Md5::Of(std::span<const std::uint8_t> data) {
  Md5 md5;
  md5.Update(data);
  return md5.Final();
}

Md5::Digest Md5::Of(std::string_view data) {
  Md5 md5;
  md5.Update(data);
  return md5.Final();
}

Md5::Digest Md5::OfFile(const std::filesystem::path& path, std::uint64_t* size) {
  // The unique_ptr closes the file on every way out, exceptions included.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    throw std::filesystem::filesystem_error("cannot open the file to hash", path,
                                            std::error_code(errno, std::generic_category()));
  }
  Md5 md5;
  std::vector<std::uint8_t> buffer(kFileChunk);
  std::uint64_t total = 0;
  while (true) {
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (got > 0) {
      md5.Update(std::span(buffer.data(), got));
      total += got;
    }
    // A short read means the end or an error, and ferror tells which. A file of 1,200,000 bytes
    // comes as 524,288, 524,288 and 151,424; one that is an exact multiple of the chunk ends with
    // a read of 0.
    if (got < buffer.size()) {
      if (std::ferror(file.get())) {
        throw std::filesystem::filesystem_error("cannot read the file to hash", path,
                                                std::error_code(errno, std::generic_category()));
      }
      break;
    }
  }
  if (size != nullptr) *size = total;
  return md5.Final();
}

std::string Md5::ToHex(const Digest& digest) { return Hex::Lower(digest); }

}  // namespace quarle::engine
