/*
 * Opens a ZIP bundle held in memory and inflates its entries on request. Open builds the object
 * around the bytes, lets libzip read them in place, then parses the index and checks that the
 * entries it names exist. Later reads go through ReadEntry, which takes the mutex and passes to
 * ReadEntryLocked, where size limits, truncation and checksum are checked. Problems found in the
 * archive are reported as BundleError.
 */
#include "engine/bundle/bundle_archive.h"

#include <zip.h>

#include <algorithm>

#include "engine/bundle/bundle_error.h"

namespace quarle::engine {
namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The text belongs to the error object, so it is copied before zip_error_fini releases it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::string OpenFailure(int code) {
  switch (code) {
    case ZIP_ER_NOZIP:
      return "not a ZIP archive (truncated, or not an archive at all)";
    case ZIP_ER_INCONS:
      return "damaged ZIP archive (" + ZipErrorText(code) + ")";
    default:
      return ZipErrorText(code);
  }
}

}  // namespace

BundleArchive::BundleArchive(std::vector<std::uint8_t> bytes, std::string source)
    : bytes_(std::move(bytes)), source_(std::move(source)) {}

BundleArchive::~BundleArchive() {
  // Discarding closes the archive without writing anything. It runs before the members are
  // destroyed, so the bytes libzip points into are still there.
  if (archive_ != nullptr) zip_discard(archive_);
}

std::shared_ptr<BundleArchive> BundleArchive::Open(std::vector<std::uint8_t> bytes,
                                                   const std::string& source) {
  // The object is made first so that the bytes have reached their final place before libzip is
  // given a pointer to them.
  std::shared_ptr<BundleArchive> archive(new BundleArchive(std::move(bytes), source));
  const auto fail = [&](const std::string& reason) {
    return BundleError(source + " is not a valid bundle: " + reason);
  };
  if (archive->bytes_.empty()) throw fail("the file is empty");

  zip_error_t error;
  zip_error_init(&error);
  // The source reads the bytes the archive object owns; it is freed with the archive.
  zip_source_t* src = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &error);
  if (src == nullptr) {
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw fail(text);
  }
  archive->archive_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive->archive_ == nullptr) {
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    // A successful open hands the source to the archive; after a failed one it still belongs to
    // this function and must be freed here.
    zip_source_free(src);
    throw fail(OpenFailure(code));
  }
  zip_error_fini(&error);

  try {
    if (zip_name_locate(archive->archive_, BundleIndex::kEntryName, 0) < 0)
      throw BundleError(std::string("no index entry '") + BundleIndex::kEntryName + "'");
    // No lock is needed yet, as no other thread can hold the archive before Open returns.
    const auto text = archive->ReadEntryLocked(BundleIndex::kEntryName);
    archive->index_ =
        BundleIndex::Parse(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    // Only presence is checked, without inflating, so damaged asset data shows up later, in
    // ReadEntry.
    for (const auto& asset : archive->index_.assets)
      if (zip_name_locate(archive->archive_, asset.entry.c_str(), 0) < 0)
        throw BundleError("asset '" + asset.name + "' names entry '" + asset.entry +
                          "', which the archive does not hold");
  } catch (const BundleError& e) {
    throw fail(e.what());
  }
  return archive;
}

std::vector<std::uint8_t> BundleArchive::ReadEntry(const std::string& entry, std::uint64_t maxSize) const {
  // Held for the whole read, inflating included, because the open entry and the error text are
  // state of the shared archive.
  std::lock_guard lock(mutex_);
  return ReadEntryLocked(entry, maxSize);
}

std::vector<std::uint8_t> BundleArchive::ReadEntryLocked(const std::string& entry, std::uint64_t maxSize) const {
  const zip_int64_t at = zip_name_locate(archive_, entry.c_str(), 0);
  if (at < 0) throw BundleError("entry '" + entry + "' is missing");
  zip_stat_t st;
  zip_stat_init(&st);
  // libzip marks which fields it filled in, so the size may be used only when its bit is set.
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(at), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0)
    throw BundleError("entry '" + entry + "': " + zip_strerror(archive_));
  // Checked apart from maxSize, so a caller passing a larger limit still cannot go past this one.
  if (st.size > kMaxEntrySize) throw BundleError("entry '" + entry + "' is too large");
  // No more than the declared size is ever read (below), so refusing the claim bounds the
  // memory as well.
  if (st.size > maxSize)
    throw BundleError("entry '" + entry + "' inflates to " + std::to_string(st.size) + " bytes, more than the " +
                      std::to_string(maxSize) + " allowed");
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(at), 0);
  if (file == nullptr) throw BundleError("entry '" + entry + "': " + zip_strerror(archive_));
  // The declared size is only a claim: the buffer grows with the bytes that really come out
  // of the stream, a chunk at a time, so a header that promises hundreds of megabytes costs
  // nothing until they have been inflated.
  constexpr std::size_t kChunk = 64 << 10;
  const auto declared = static_cast<std::size_t>(st.size);
  std::vector<std::uint8_t> data;
  data.reserve(std::min(declared, kChunk));
  std::size_t got = 0;
  std::string failure;
  while (got < declared) {
    // With 150000 bytes declared and full reads, the buffer grows to 65536, 131072 and then
    // 150000. After a short read the next size is counted from the bytes really received.
    data.resize(got + std::min(declared - got, kChunk));
    const zip_int64_t n = zip_fread(file, data.data() + got, data.size() - got);
    if (n < 0) {
      failure = zip_file_strerror(file);
      break;
    }
    if (n == 0) {
      failure = "data ends early";
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  // Reading one byte past the end lets libzip finish the stream and check its CRC.
  if (failure.empty()) {
    // An entry of declared size 0 skips the loop above but still gets this check.
    std::uint8_t extra;
    const zip_int64_t n = zip_fread(file, &extra, 1);
    if (n < 0)
      failure = zip_file_strerror(file);
    else if (n > 0)
      failure = "data is longer than its header says";
  }
  // Closed before the throw so that a damaged entry does not leak its handle; the failure text was
  // already copied out of it.
  zip_fclose(file);
  if (!failure.empty()) throw BundleError("entry '" + entry + "' is damaged: " + failure);
  return data;
}

}  // namespace quarle::engine
