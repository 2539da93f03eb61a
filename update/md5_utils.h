#pragma once
// Byte-level cipher helpers offered to the hot-fix code: DES-CBC with PKCS7 padding, keyed by
// an integer. The digest helpers of the verified download belong to this class too.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tasks/c_task.h"

namespace quarle {

class MD5Utils {
 public:
  // Digests: 32 lower-case hexadecimal digits, two per byte, most significant first.
  // MD5File opens, hashes in chunks and closes the file; a file that cannot be read throws
  // std::filesystem::filesystem_error.
  static std::string MD5File(const std::string& file, std::uint64_t& size);
  static std::string MD5File(const std::string& file);
  static std::string MD5ByteFile(const std::vector<std::uint8_t>& data);
  // Of the UTF-8 bytes of `source`.
  static std::string MD5(const std::string& source);
  // Fetches `fileURL` and tells whether the body's digest equals `md5` (ordinal). A request
  // that fails logs its error text + " URL:" + the URL and gives false.
  static CTask<bool> MD5FileURL(std::string fileURL, std::string md5);

  // Initialisation vector of every DES operation, from the build setting kDesIvHex. Data
  // encrypted by a build with another value decrypts only with that value.
  static const std::array<std::uint8_t, 8> rgbKey;

  // The key is the first 8 characters of the decimal text of key + kDesKeyAddend. The sum is
  // a 32-bit two's-complement addition that wraps on overflow, like unchecked int addition on
  // the managed side, so every key gives the same bytes there and here. A sum whose text is
  // shorter than 8 characters throws std::invalid_argument before any data is touched.
  std::vector<std::uint8_t> EncryptDES(const std::vector<std::uint8_t>& srcBs, std::int32_t key) const;
  // Throws std::runtime_error when srcBs is not a whole number of 8-byte blocks or its padding
  // is wrong (for example after a wrong key).
  std::vector<std::uint8_t> DecryptDES(const std::vector<std::uint8_t>& srcBs, std::int32_t key) const;

  // Encrypts the file inFilePath into outFilePath (created or replaced), keyed by the first 8
  // characters of key's own decimal text (no addend). Key errors come first, before either
  // file is opened; a missing or unreadable input, or a failed write, throws
  // std::filesystem::filesystem_error and leaves outFilePath alone. Both paths naming the same file is
  // refused (std::invalid_argument): truncating the output would destroy the input.
  static void EncryptDESFile(const std::string& inFilePath, const std::string& outFilePath, std::int32_t key);
};

}  // namespace quarle
