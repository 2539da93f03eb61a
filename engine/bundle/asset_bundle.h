#pragma once
// A loaded bundle: its archive, the assets built from it so far, and the process-wide table
// of loaded bundles by name. Main thread only (the reads behind LoadAssetAsync run on the
// bundle workers and come back through the frame pump).
//
// Reads: `LoadAsset(name, type)` finds the asset by name (ASCII case ignored) and type (see
// MatchAssetType: Object takes any, a Sprite read of a texture gives a sprite over the whole
// texture). The same asset read twice is the same object. A name the bundle lacks gives
// nullptr; an asset whose bytes cannot be decoded gives nullptr and an error line in the
// engine log.
//
// A bundle name can be loaded once at a time: loading a second bundle of the same name
// while the first is loaded fails with an error, until the first is unloaded.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/bundle/asset_payload.h"
#include "engine/bundle/asset_type.h"
#include "engine/core/assets.h"

namespace quarle::engine {

class BundleArchive;
class AssetBundleRequest;
class AssetBundleCreateRequest;

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  // Synchronous loads, on the main thread; nullptr and `error` on failure.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes,
                                                     std::string* error = nullptr);
  // The file is read and opened on a bundle worker; the request completes in the frame pump.
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<std::uint8_t> bytes);

  // Makes an opened archive a loaded bundle; nullptr and `error` when a bundle of the same
  // name is loaded.
  static std::shared_ptr<AssetBundle> Register(std::shared_ptr<BundleArchive> archive, std::string* error);
  static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
  // The loaded bundle of that name, or nullptr.
  static std::shared_ptr<AssetBundle> GetLoaded(const std::string& name);

  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;
  // A bundle dropped while loaded is unloaded, keeping the assets built from it.
  ~AssetBundle();

  const std::string& name() const { return name_; }
  bool isLoaded() const { return archive_ != nullptr; }
  // The size of the bundle file held in memory.
  std::size_t byteSize() const;

  // Whether the bundle holds an asset of that name (any type).
  bool Contains(const std::string& name) const;
  // The asset names in index order; a name used by several types appears once per type.
  std::vector<std::string> GetAllAssetNames() const;

  std::shared_ptr<Asset> LoadAsset(const std::string& name, AssetType type = AssetType::Object);
  template <typename T>
  std::shared_ptr<T> LoadAsset(const std::string& name) {
    return std::dynamic_pointer_cast<T>(LoadAsset(name, AssetTypeOf<T>::value));
  }
  // Decodes on a bundle worker; the request completes at a later frame pump, never at once.
  // Reads of an asset whose read is still in flight share its decoding and complete with it.
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& name,
                                                     AssetType type = AssetType::Object);

  // Releases the archive and the name, so the bundle can be loaded again. With
  // `unloadAllLoadedObjects` the assets built from it are marked unloaded as well (holders
  // see `unloaded()`); without, they stay usable. Reads in flight then complete with no
  // asset. Unloading twice is harmless.
  void Unload(bool unloadAllLoadedObjects);

 private:
  explicit AssetBundle(std::shared_ptr<BundleArchive> archive);

  // The asset for entry `entry` read as `type`, built from `payloads` (and the assets
  // already built); nullptr with `error` when building fails.
  std::shared_ptr<Asset> Build(std::size_t entry, AssetType type, PayloadSet& payloads, std::string& error);
  std::shared_ptr<Asset> BuildExact(std::size_t entry, PayloadSet& payloads);
  std::set<std::size_t> BuiltEntries() const;
  void CompleteRead(const std::shared_ptr<AssetBundleRequest>& request, std::size_t entry, AssetType type,
                    PayloadSet& payloads, std::string error);

  std::shared_ptr<BundleArchive> archive_;
  std::string name_;
  std::map<std::size_t, std::shared_ptr<Asset>> built_;
  // Sprites made over whole textures, by texture entry.
  std::map<std::size_t, std::shared_ptr<Sprite>> textureSprites_;
  // Reads waiting for the decoding of an entry, by entry, in the order they were asked for.
  struct WaitingRead {
    std::shared_ptr<AssetBundleRequest> request;
    AssetType type;
  };
  std::map<std::size_t, std::vector<WaitingRead>> readsInFlight_;
};

}  // namespace quarle::engine
