#pragma once
// A bundle file opened for reading: the ZIP archive over the file's bytes (kept in memory
// while the bundle is loaded) and its parsed index. Safe to share between the main thread
// and the read workers: entry reads are serialised, since a libzip archive is not.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bundle/bundle_index.h"

struct zip;

namespace quarle::engine {

class BundleArchive {
 public:
  // Opens the archive and reads its index; every entry the index names must be present.
  // Throws BundleError "<source> is not a valid bundle: <reason>", where `source` names the
  // file or URL for the message.
  static std::shared_ptr<BundleArchive> Open(std::vector<std::uint8_t> bytes, const std::string& source);

  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  const BundleIndex& index() const { return index_; }
  const std::string& source() const { return source_; }
  std::size_t byteSize() const { return bytes_.size(); }
  // The bundle file's bytes; they never change while the archive exists.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // The uncompressed bytes of a ZIP entry. Throws BundleError for a missing entry, one whose
  // data is damaged (a checksum mismatch, a truncated stream), or one that inflates to more
  // than `maxSize` bytes (refused before it is inflated).
  std::vector<std::uint8_t> ReadEntry(const std::string& entry, std::uint64_t maxSize = kMaxEntrySize) const;

  // Entries declaring more than this are refused. Below it the declared size is not trusted
  // either: an entry's buffer grows with the bytes its stream really gives.
  static constexpr std::uint64_t kMaxEntrySize = 512ull << 20;

 private:
  BundleArchive(std::vector<std::uint8_t> bytes, std::string source);
  std::vector<std::uint8_t> ReadEntryLocked(const std::string& entry,
                                            std::uint64_t maxSize = kMaxEntrySize) const;

  std::vector<std::uint8_t> bytes_;
  std::string source_;
  zip* archive_ = nullptr;
  BundleIndex index_;
  mutable std::mutex mutex_;
};

}  // namespace quarle::engine
