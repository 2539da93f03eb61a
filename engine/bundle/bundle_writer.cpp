/*
 * Builds a ZIP archive in memory with libzip from assets queued one by one. Add picks each asset's
 * entry name and records it in both the index and the item list, which keeps the two in step.
 * Write turns the index into JSON, adds it and the items as entries, closes the archive and reads
 * the result back from its buffer. It changes nothing in the writer, so more assets can be added
 * and Write called again.
 */
#include "engine/bundle/bundle_writer.h"

#include <zip.h>

#include <set>

#include "engine/bundle/bundle_error.h"

namespace quarle::engine {
namespace {

// 1980-01-01 00:00:00 in MS-DOS date and time fields.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint32_t kFileMode = 0100644;
constexpr zip_uint32_t kDeflateLevel = 9;

const char* DefaultExtension(AssetType type) {
  switch (type) {
    case AssetType::TextAsset:
      return ".bytes";
    case AssetType::GameObject:
      return ".json";
    case AssetType::Texture2D:
      return ".png";
    case AssetType::Sprite:
      return ".sprite.json";
    case AssetType::SpriteAtlas:
      return ".spriteatlas.json";
    case AssetType::Shader:
      return ".shader.json";
    case AssetType::Material:
      return ".mat.json";
    case AssetType::AudioClip:
      return ".wav";
    case AssetType::Font:
      return ".ttf";
    case AssetType::AssetBundleManifest:
      return ".manifest.json";
    case AssetType::Object:
      break;
  }
  return ".bin";
}

// Works byte by byte, so a two-byte UTF-8 letter becomes two underscores. Different names can give
// the same stem ("a b" and "a_b" both give "a_b"); Add tells them apart with a number.
std::string SafeStem(const std::string& name) {
  std::string out;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    out += ok ? c : '_';
  }
  // A leading dot would hide the entry when extracted, and ".." must never appear as a name.
  if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
  return out;
}

// Takes ownership of `error` contents for the message.
BundleError ZipFailure(const std::string& what, zip_error_t* error) {
  // The text belongs to the error, so the message is built before zip_error_fini releases it.
  BundleError e(what + ": " + zip_error_strerror(error));
  zip_error_fini(error);
  return e;
}

}  // namespace

void BundleWriter::Add(const std::string& name, AssetType type, std::vector<std::uint8_t> bytes,
                       std::string ext) {
  if (name.empty()) throw BundleError("an asset needs a name");
  if (type == AssetType::Object) throw BundleError("asset '" + name + "' needs a concrete type");
  if (index_.FindExact(name, type))
    throw BundleError("asset '" + name + "' of type " + AssetTypeName(type) + " is added twice");
  if (ext.empty()) ext = DefaultExtension(type);
  std::set<std::string> taken;
  for (const auto& item : items_) taken.insert(item.entry);
  const std::string stem = "assets/" + SafeStem(name);
  std::string entry = stem + ext;
  // Numbers start at 2 and go before the extension: textures "a b" and "a_b" become
  // "assets/a_b.png" and "assets/a_b-2.png". The index keeps the name as given; only the entry is
  // reduced.
  for (int n = 2; taken.count(entry) != 0 || entry == BundleIndex::kEntryName; ++n)
    entry = stem + "-" + std::to_string(n) + ext;
  index_.assets.push_back({name, type, entry});
  items_.push_back({entry, std::move(bytes), type == AssetType::Texture2D});
}

std::vector<std::uint8_t> BundleWriter::Write() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (out == nullptr) throw ZipFailure("cannot create the archive buffer", &error);
  zip_t* za = zip_open_from_source(out, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (za == nullptr) {
    // A failed open leaves the source with the caller.
    zip_source_free(out);
    throw ZipFailure("cannot create the archive", &error);
  }
  // Closing or discarding the archive drops one reference; this extra one has to be freed on every
  // path from here on.
  zip_source_keep(out);  // read the written bytes back after closing

  const std::string indexText = index_.ToJson();
  // The message is copied before zip_discard, which frees the text along with the archive.
  const auto fail = [&](const std::string& what) {
    BundleError e(what + ": " + zip_strerror(za));
    zip_discard(za);
    zip_source_free(out);
    return e;
  };
  const auto addEntry = [&](const std::string& entry, const void* data, std::size_t size, bool store) {
    // The final 0 leaves the data with the caller. libzip reads it only in zip_close, so indexText
    // and the items must live until then.
    zip_source_t* src = zip_source_buffer(za, data, size, 0);
    if (src == nullptr) throw fail("cannot add '" + entry + "'");
    const zip_int64_t at = zip_file_add(za, entry.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (at < 0) {
      // The archive takes over the source only when the add succeeds.
      zip_source_free(src);
      throw fail("cannot add '" + entry + "'");
    }
    const auto i = static_cast<zip_uint64_t>(at);
    // Unix keeps the file mode in the upper 16 bits of the external attributes, hence the shift.
    if (zip_file_set_dostime(za, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, kFileMode << 16) != 0 ||
        zip_set_file_compression(za, i, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : kDeflateLevel) !=
            0)
      throw fail("cannot set up '" + entry + "'");
  };
  addEntry(BundleIndex::kEntryName, indexText.data(), indexText.size(), false);
  for (const auto& item : items_) addEntry(item.entry, item.bytes.data(), item.bytes.size(), item.store);

  // Compression and writing happen here. A failed close leaves the archive open, so fail can still
  // read its error and discard it.
  if (zip_close(za) != 0) throw fail("cannot write the archive");

  std::vector<std::uint8_t> bytes;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(out, &st) != 0 || zip_source_open(out) != 0) {
    zip_source_free(out);
    throw BundleError("cannot read the written archive back");
  }
  bytes.resize(static_cast<std::size_t>(st.size));
  const zip_int64_t n = zip_source_read(out, bytes.data(), bytes.size());
  zip_source_close(out);
  zip_source_free(out);
  if (n < 0 || static_cast<std::uint64_t>(n) != st.size)
    throw BundleError("cannot read the written archive back");
  return bytes;
}

}  // namespace quarle::engine
