#pragma once
// What the checks of files handed to Mono share (assemblies and their symbol files): a cursor
// that never leaves the file, and the walk of an ECMA-335 metadata root's stream headers.
// A fault ends the check by throwing Unsound with the reason.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarle::engine::detail {

struct Unsound {
  std::string reason;
};

[[noreturn]] inline void Refuse(std::string reason) { throw Unsound{std::move(reason)}; }

bool IsUtf8(std::span<const std::uint8_t> text);

// Little-endian reads; every read past the end refuses the file.
class FileCursor {
 public:
  FileCursor(std::span<const std::uint8_t> bytes, std::uint64_t at, const char* what)
      : bytes_(bytes), at_(at), what_(what) {
    if (at_ > bytes_.size()) Refuse(std::string(what_) + " lies outside the file");
  }

  std::uint8_t Byte() {
    Need(1);
    return bytes_[at_++];
  }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Bytes(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Bytes(4)); }
  std::uint64_t U64() { return Bytes(8); }
  // An unsigned LEB128 number of at most 32 bits (five bytes).
  std::uint32_t Leb();
  void Skip(std::uint64_t n) {
    Need(n);
    at_ += n;
  }
  // A length-prefixed UTF-8 string: Mono makes managed strings of file and local names, and
  // a name that is not UTF-8 would leave a stack trace empty.
  void String();
  std::uint64_t at() const { return at_; }
  void Seek(std::uint64_t at) {
    if (at > bytes_.size()) Refuse(std::string(what_) + " lies outside the file");
    at_ = at;
  }

 private:
  std::uint64_t Bytes(int n) {
    Need(n);
    std::uint64_t value = 0;
    for (int i = n - 1; i >= 0; --i) value = (value << 8) | bytes_[at_ + i];
    at_ += n;
    return value;
  }
  void Need(std::uint64_t n) const {
    if (bytes_.size() - at_ < n) Refuse(std::string(what_) + " runs past the end of the file");
  }

  std::span<const std::uint8_t> bytes_;
  std::uint64_t at_;
  const char* what_;
};

struct MetadataStream {
  std::string name;
  std::uint32_t offset = 0;  // from the metadata root
  std::uint32_t size = 0;
};

// The streams named by the metadata root at the start of `metadata` ("BSJB"), each checked to
// lie inside it.
std::vector<MetadataStream> ReadMetadataStreams(std::span<const std::uint8_t> metadata);

}  // namespace quarle::engine::detail
