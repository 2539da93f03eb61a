#pragma once
// A download that goes to a file instead of memory: the body is written to a partial file
// beside its target ("<target>.part") as it arrives, so a bundle of hundreds of megabytes
// costs its size on disk and nothing in memory (its digest is taken from the file, in
// chunks, on a worker: see PartFileJob). A second file, "<target>.part.info", says what the
// part belongs to (a key the caller chooses: the listed digest, the package URL) and the
// host's validator (a strong ETag or Last-Modified) for If-Range.
//
// Resuming: the transfer looks at the part before it makes its request (a stat and the small
// info file); for a part of the same key that a dropped connection or a kill left behind,
// the request asks only for the rest ("Range: bytes=<offset>-", with If-Range when the host
// gave a validator). A 206 answer from that offset is appended; a 200 (a host that ignores
// Range, or a changed file) starts the part over; a 416, or a range that starts elsewhere,
// empties the part and fails the request, so the next attempt is whole. Whatever the route,
// the digest of the whole file decides.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace quarle::engine {

struct BodyFile {
  // The partial file the body goes to.
  std::filesystem::path path;
  // Written to the info file when a whole body starts; a part is resumed only for the same key.
  std::string key;
  // A part of this many bytes or more is not continued but fetched again whole.
  std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();

  static std::filesystem::path PartOf(const std::filesystem::path& target) {
    return std::filesystem::path(target.string() + ".part");
  }
  static std::filesystem::path InfoOf(const std::filesystem::path& part) {
    return std::filesystem::path(part.string() + ".info");
  }
  // True for a file name a download leaves beside its target (a part or its info file).
  static bool IsPartName(const std::string& name);

  // The info file: the key on the first line, the validator on the second.
  struct Info {
    std::string key;
    std::string validator;
  };
  // Nothing when there is no info file, or it is not one of ours (larger than a few KiB).
  static std::optional<Info> ReadInfo(const std::filesystem::path& part);
  // Plain write, no flush: a lost or torn info file only means the part starts over.
  static bool WriteInfo(const std::filesystem::path& part, const Info& info);
  // Removes the part and its info file; what cannot be removed is left.
  static void Remove(const std::filesystem::path& part);
};

}  // namespace quarle::engine
