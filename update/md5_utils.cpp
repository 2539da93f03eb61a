/*
 * Encrypts and decrypts byte arrays with DES-CBC, and encrypts whole files. Each route turns an
 * integer's decimal text into the 8-byte key, runs the data through one cipher object in chunks,
 * and ends with Final, which deals with the padding. The byte-array calls add a build constant to
 * the integer first and the file call does not, so the two derive their keys differently.
 */
#include "update/md5_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <system_error>

#include "build_settings.h"
#include "engine/crypto/des_cbc.h"

namespace quarle {
namespace {

using engine::CipherDirection;
using engine::DesCbc;
using DesKey = std::array<std::uint8_t, DesCbc::kKeySize>;

// Data goes through the cipher in chunks of this size, files and byte arrays alike.
constexpr std::size_t kChunk = 524288;

consteval int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw "QUARLE_DES_IV must be hexadecimal";  // reached only at compile time: a build error
}

consteval std::array<std::uint8_t, 8> IvFromHex(const char* hex) {
  std::array<std::uint8_t, 8> iv{};
  for (std::size_t i = 0; i < iv.size(); ++i) {
    // Two digits make one byte: "a7" gives 10 << 4 | 7 = 167. A string that is too short meets its
    // terminating NUL in HexDigit, which stops the build.
    iv[i] = static_cast<std::uint8_t>(HexDigit(hex[2 * i]) << 4 | HexDigit(hex[2 * i + 1]));
  }
  if (hex[16] != '\0') throw "QUARLE_DES_IV must be 16 hex digits";
  return iv;
}

// Only the first 8 characters count, a minus sign among them: 12345678 and 123456789 both give
// "12345678", while 1234567 is refused.
DesKey KeyFromText(const std::string& text) {
  if (text.size() < DesCbc::kKeySize) {
    throw std::invalid_argument("DES key: the decimal text of the key has " + std::to_string(text.size()) +
                                " characters; at least 8 are needed");
  }
  DesKey key{};
  // The characters are ASCII digits and '-', so their UTF-8 bytes are the characters.
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(text[i]);
  return key;
}

DesKey KeyWithAddend(std::int32_t key) {
  // Unsigned addition wraps; converting back to int32 is two's complement (defined in C++20).
  auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(key) +
                                       static_cast<std::uint32_t>(build::kDesKeyAddend));
  return KeyFromText(std::to_string(sum));
}

std::vector<std::uint8_t> RunChunked(CipherDirection direction, const std::vector<std::uint8_t>& srcBs,
                                     const DesKey& key) {
  DesCbc cipher(direction, key, MD5Utils::rgbKey);
  std::vector<std::uint8_t> output;
  // The extra block leaves room for the padding, which adds 1 to 8 bytes on encryption.
  output.reserve(srcBs.size() + DesCbc::kBlockSize);
  std::span<const std::uint8_t> rest(srcBs);
  // CBC chains each block to the one before, so the chunks go through the same cipher in order:
  // 1000000 bytes go in as 524288 and 475712. Empty input skips the loop but still reaches Final.
  while (!rest.empty()) {
    std::size_t n = std::min(rest.size(), kChunk);
    cipher.Update(rest.first(n), output);
    rest = rest.subspan(n);
  }
  cipher.Final(output);
  return output;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

[[noreturn]] void FileError(const char* what, const std::string& path) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

}  // namespace

// constinit guarantees a value set at compile time, so code that runs during static initialisation
// already sees it.
constinit const std::array<std::uint8_t, 8> MD5Utils::rgbKey = IvFromHex(build::kDesIvHex);

std::vector<std::uint8_t> MD5Utils::EncryptDES(const std::vector<std::uint8_t>& srcBs,
                                               std::int32_t key) const {
  return RunChunked(CipherDirection::Encrypt, srcBs, KeyWithAddend(key));
}

std::vector<std::uint8_t> MD5Utils::DecryptDES(const std::vector<std::uint8_t>& srcBs,
                                               std::int32_t key) const {
  return RunChunked(CipherDirection::Decrypt, srcBs, KeyWithAddend(key));
}

void MD5Utils::EncryptDESFile(const std::string& inFilePath, const std::string& outFilePath,
                              std::int32_t key) {
  DesKey desKey = KeyFromText(std::to_string(key));

  File in(std::fopen(inFilePath.c_str(), "rb"), &std::fclose);
  if (!in) FileError("cannot open the file to encrypt", inFilePath);
  std::error_code ec;
  // An output that does not exist yet gives false and at most sets ec, so the check lets it
  // through.
  if (std::filesystem::equivalent(inFilePath, outFilePath, ec)) {
    throw std::invalid_argument("EncryptDESFile: the input and the output are the same file: " + inFilePath);
  }
  // The output is written beside itself and renamed over the old one at the end: a read or
  // write that fails midway (a folder given as input, a full disk) leaves it as it was.
  static int serial = 0;
  const std::string staged =
      outFilePath + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  // O_EXCL makes the open fail rather than reuse a file or link already under that name.
  const int fd = open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) FileError("cannot open the encrypted file for writing", outFilePath);
  // Removes the temporary file on every way out, exceptions included, until keep is set. It is
  // declared before out, so the stream is closed before the file is removed.
  struct Discard {
    const std::string& path;
    bool keep = false;
    ~Discard() {
      if (!keep) std::remove(path.c_str());
    }
  } discard{staged};
  File out(fdopen(fd, "wb"), &std::fclose);
  if (!out) {
    // close can overwrite errno, which FileError reads.
    const int error = errno;
    close(fd);
    errno = error;
    FileError("cannot open the encrypted file for writing", outFilePath);
  }

  DesCbc cipher(CipherDirection::Encrypt, desKey, rgbKey);
  std::vector<std::uint8_t> buffer(kChunk);
  std::vector<std::uint8_t> encrypted;
  encrypted.reserve(kChunk + DesCbc::kBlockSize);
  auto write = [&] {
    if (!encrypted.empty() &&
        std::fwrite(encrypted.data(), 1, encrypted.size(), out.get()) != encrypted.size()) {
      FileError("cannot write the encrypted file", outFilePath);
    }
    encrypted.clear();
  };
  while (true) {
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
    cipher.Update(std::span(buffer.data(), got), encrypted);
    write();
    // A short read means the end or an error, and ferror tells which. A file of exactly 524288
    // bytes needs a second read, which returns 0 and ends the loop.
    if (got < buffer.size()) {
      if (std::ferror(in.get())) FileError("cannot read the file to encrypt", inFilePath);
      break;
    }
  }
  cipher.Final(encrypted);
  write();
  // Buffered bytes may be written only at close, so a full disk can show up here. release keeps
  // the unique_ptr from closing the stream a second time.
  if (std::fclose(out.release()) != 0) FileError("cannot write the encrypted file", outFilePath);
  if (std::rename(staged.c_str(), outFilePath.c_str()) != 0)
    FileError("cannot write the encrypted file", outFilePath);
  // After the rename the temporary name is gone, so nothing is left to remove.
  discard.keep = true;
}

}  // namespace quarle
