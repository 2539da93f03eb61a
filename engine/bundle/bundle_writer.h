#pragma once
// Writes a bundle archive: the index entry first, then every asset's entry in the order
// added. The bytes depend only on the input: entries carry a fixed time stamp (1980-01-01
// 00:00, the earliest a ZIP entry can hold) and fixed attributes, and each entry is either
// stored or deflated at a fixed level, so packing the same assets twice gives the same file.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bundle/bundle_index.h"

namespace quarle::engine {

class BundleWriter {
 public:
  explicit BundleWriter(std::string bundleName) { index_.name = std::move(bundleName); }

  // Adds an asset. The entry is "assets/<name><ext>" with the name reduced to characters that
  // are safe in any file system ("[A-Za-z0-9._-]", others become "_") and made unique. The
  // extension follows the type (".png" for a texture, ".json" for a template, ...); `ext`
  // overrides it (a font keeps ".otf"). Throws BundleError for an empty name or a (name,
  // type) pair added twice.
  void Add(const std::string& name, AssetType type, std::vector<std::uint8_t> bytes, std::string ext = {});

  const BundleIndex& index() const { return index_; }
  // The archive's bytes. Throws BundleError when libzip fails.
  std::vector<std::uint8_t> Write() const;

 private:
  struct Item {
    std::string entry;
    std::vector<std::uint8_t> bytes;
    bool store;  // already compressed (PNG): deflating again gains nothing
  };
  BundleIndex index_;
  std::vector<Item> items_;
};

}  // namespace quarle::engine
