#include "engine/bundle/asset_bundle.h"

#include <exception>
#include <variant>

#include "engine/bundle/asset_bundle_create_request.h"
#include "engine/bundle/asset_bundle_request.h"
#include "engine/bundle/bundle_archive.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_worker.h"
#include "engine/io/file_io.h"
#include "engine/log/engine_log.h"

namespace quarle::engine {
namespace {

// Loaded bundles by name. A bundle removes itself when unloaded or destroyed.
// Never destroyed, so a bundle that outlives static destruction can still remove itself.
std::map<std::string, AssetBundle*>& Loaded() {
  static auto* loaded = new std::map<std::string, AssetBundle*>;
  return *loaded;
}

std::shared_ptr<BundleArchive> OpenFile(const std::string& path) {
  auto bytes = FileIO::ReadBytes(path);
  // A failed read becomes a BundleError, the type LoadFromFile catches, so its caller gets an
  // error text and a null bundle.
  if (!bytes) throw BundleError(path + ": the file cannot be read");
  return BundleArchive::Open(std::move(*bytes), path);
}

// Opens on a worker, registers on the main thread.
std::shared_ptr<AssetBundleCreateRequest> OpenAsync(std::function<std::shared_ptr<BundleArchive>()> open) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  struct Result {
    std::shared_ptr<BundleArchive> archive;
    std::string error;
  };
  // Shared by both steps without a lock: the worker step fills it and the completion reads it once
  // that step is over.
  auto result = std::make_shared<Result>();
  BundleWorker::Post(
      [result, open = std::move(open)] {
        // Caught here so that a failure travels to the completion as text and reaches the request
        // through Finish.
        try {
          result->archive = open();
        } catch (const std::exception& e) {
          result->error = e.what();
        }
      },
      [request, result] {
        std::string error = std::move(result->error);
        std::shared_ptr<AssetBundle> bundle;
        // The name is tested now and not when the request was made, so of two requests for the
        // same bundle the one that completes second gets the error.
        if (result->archive) bundle = AssetBundle::Register(std::move(result->archive), &error);
        request->Finish(std::move(bundle), std::move(error));
      });
  return request;
}

// A template keeps its tree for every copy made from it; once the last holder drops it (on
// the main thread, as every asset), a large tree goes to a bundle worker to be freed.
std::shared_ptr<GameObjectTemplate> MakeTemplate(const std::string& name, TemplatePayload payload,
                                                 const std::string& bundle) {
  auto* made = new GameObjectTemplate(name, std::move(payload.document));
  made->bundle = bundle;
  return std::shared_ptr<GameObjectTemplate>(made, [bytes = payload.sourceBytes](GameObjectTemplate* asset) {
    if (bytes >= BundleWorker::kWorkerFreeBytes)
      BundleWorker::Release(std::make_shared<nlohmann::json>(std::move(asset->document)), bytes);
    delete asset;
  });
}

}  // namespace

AssetBundle::AssetBundle(std::shared_ptr<BundleArchive> archive)
    : archive_(std::move(archive)), name_(archive_->index().name) {}

AssetBundle::~AssetBundle() {
  // Assets that the game still holds outlive the bundle and are not marked unloaded.
  if (isLoaded()) Unload(false);
}

std::shared_ptr<AssetBundle> AssetBundle::Register(std::shared_ptr<BundleArchive> archive,
                                                   std::string* error) {
  const std::string& name = archive->index().name;
  if (Loaded().count(name) != 0) {
    if (error != nullptr)
      *error = "The bundle '" + name + "' cannot be loaded: a bundle of that name is already loaded (" +
               archive->source() + ")";
    return nullptr;
  }
  std::shared_ptr<AssetBundle> bundle(new AssetBundle(std::move(archive)));
  // A plain pointer, so being registered does not keep a bundle alive: when the last shared_ptr
  // goes, the destructor takes the entry out again.
  Loaded()[bundle->name_] = bundle.get();
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
  // A BundleError becomes a null result, while other exceptions pass to the caller; the
  // asynchronous loads turn any std::exception into error text.
  try {
    return Register(OpenFile(path), error);
  } catch (const BundleError& e) {
    if (error != nullptr) *error = e.what();
    return nullptr;
  }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes,
                                                         std::string* error) {
  try {
    return Register(BundleArchive::Open(std::move(bytes), "bundle in memory"), error);
  } catch (const BundleError& e) {
    if (error != nullptr) *error = e.what();
    return nullptr;
  }
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
  return OpenAsync([path] { return OpenFile(path); });
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<std::uint8_t> bytes) {
  // Held through a shared_ptr so that copying the std::function does not copy the bytes, and so
  // that the const lambda can still move them into the archive.
  auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  return OpenAsync([shared] { return BundleArchive::Open(std::move(*shared), "bundle in memory"); });
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<std::shared_ptr<AssetBundle>> out;
  // The map is sorted, so the bundles come out in name order. shared_from_this works because
  // Register puts each bundle under a shared_ptr before listing it.
  for (const auto& [name, bundle] : Loaded()) out.push_back(bundle->shared_from_this());
  return out;
}

std::shared_ptr<AssetBundle> AssetBundle::GetLoaded(const std::string& name) {
  auto it = Loaded().find(name);
  return it == Loaded().end() ? nullptr : it->second->shared_from_this();
}

std::size_t AssetBundle::byteSize() const { return archive_ ? archive_->byteSize() : 0; }

bool AssetBundle::Contains(const std::string& name) const {
  if (!archive_) return false;
  // The type is not looked at, so true does not promise that LoadAsset finds the name under a
  // particular type.
  for (const auto& a : archive_->index().assets)
    if (EqualsIgnoreAsciiCase(a.name, name)) return true;
  return false;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!archive_) return names;
  for (const auto& a : archive_->index().assets) names.push_back(a.name);
  return names;
}

// Returns a copy, so a worker can use it while the main thread goes on adding to built_.
std::set<std::size_t> AssetBundle::BuiltEntries() const {
  std::set<std::size_t> built;
  for (const auto& [entry, asset] : built_) built.insert(entry);
  return built;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& name, AssetType type) {
  if (!archive_) {
    EngineLog::Error("Cannot read '" + name + "' from the bundle '" + name_ + "': it has been unloaded");
    return nullptr;
  }
  const auto entry = archive_->index().Find(name, type);
  // A name the bundle does not hold under this type gives null without a log line; a failed
  // decoding or build is logged.
  if (!entry) return nullptr;
  PayloadSet payloads;
  std::string error;
  try {
    payloads = DecodeAsset(*archive_, *entry, BuiltEntries());
  } catch (const BundleError& e) {
    error = e.what();
  }
  std::shared_ptr<Asset> asset;
  if (error.empty()) asset = Build(*entry, type, payloads, error);
  if (!error.empty()) EngineLog::Error("Bundle '" + name_ + "': " + error);
  return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& name, AssetType type) {
  auto request = std::make_shared<AssetBundleRequest>();
  // Captured by the completion below, so the bundle lives until the read has finished even if the
  // caller drops it.
  auto self = shared_from_this();
  const std::optional<std::size_t> entry = archive_ ? archive_->index().Find(name, type) : std::nullopt;
  if (!entry) {
    // Nothing to decode; the request still completes at the next pump, like every read.
    std::string error = archive_
                            ? "The bundle '" + name_ + "' holds no " + AssetTypeName(type) + " '" + name + "'"
                            : "The bundle '" + name_ + "' has been unloaded";
    BundleWorker::Post([] {}, [request, error] { request->Finish(nullptr, error); });
    return request;
  }
  // One decoding per entry at a time: a read of an entry already being decoded waits for it.
  auto [waiting, first] = readsInFlight_.try_emplace(*entry);
  // Each read keeps its own type, as the same entry can be asked for in two ways: a texture wanted
  // once as a texture and once as a sprite is decoded once and completes both requests.
  waiting->second.push_back({request, type});
  if (!first) return request;
  struct Result {
    PayloadSet payloads;
    std::string error;
  };
  auto result = std::make_shared<Result>();
  // The worker step captures its own reference to the archive, so an Unload in the meantime does
  // not take the data away from a running decoding.
  BundleWorker::Post(
      [result, archive = archive_, at = *entry, built = BuiltEntries()] {
        try {
          result->payloads = DecodeAsset(*archive, at, built);
        } catch (const std::exception& e) {
          result->error = e.what();
        }
      },
      [self, result, at = *entry] {
        std::vector<WaitingRead> reads;
        if (auto it = self->readsInFlight_.find(at); it != self->readsInFlight_.end()) {
          // Taken out of the map before the completions run: one of them may ask for this entry
          // again, and that read must start a list and a decoding of its own.
          reads = std::move(it->second);
          self->readsInFlight_.erase(it);
        }
        // In the order they were asked for; the first builds the asset, the rest find it built.
        // A completion that raises does not keep the later reads from completing.
        std::exception_ptr raised;
        for (const WaitingRead& read : reads) {
          try {
            self->CompleteRead(read.request, at, read.type, result->payloads, result->error);
          } catch (...) {
            if (!raised) raised = std::current_exception();
          }
        }
        // The first exception is passed on; later ones from the same batch are dropped.
        if (raised) std::rethrow_exception(raised);
      });
  return request;
}

void AssetBundle::CompleteRead(const std::shared_ptr<AssetBundleRequest>& request, std::size_t entry,
                               AssetType type, PayloadSet& payloads, std::string error) {
  if (!archive_) {
    request->Finish(nullptr, "The bundle '" + name_ + "' was unloaded before the read finished");
    return;
  }
  // An entry the index lists that does not decode means the file's bytes are wrong.
  const bool damaged = !error.empty();
  std::shared_ptr<Asset> asset;
  if (error.empty()) asset = Build(entry, type, payloads, error);
  if (!error.empty()) {
    error = "Bundle '" + name_ + "': " + error;
    EngineLog::Error(error);
  }
  request->Finish(std::move(asset), std::move(error), damaged);
}

// Builds the entry in its stored type and then adapts it to the requested one. Exceptions end up
// in `error` with a null result, so callers need to test only `error`.
std::shared_ptr<Asset> AssetBundle::Build(std::size_t entry, AssetType type, PayloadSet& payloads,
                                          std::string& error) {
  try {
    std::shared_ptr<Asset> asset = BuildExact(entry, payloads);
    const AssetType stored = archive_->index().assets[entry].type;
    if (MatchAssetType(stored, type) != TypeMatch::Converted) return asset;
    // A sprite over the whole texture, made once per texture.
    auto& sprite = textureSprites_[entry];
    if (!sprite) {
      auto texture = std::static_pointer_cast<Texture2D>(asset);
      sprite = std::make_shared<Sprite>(texture->name());
      sprite->texture = texture;
      // A texture of 64 by 32 gives the rect 0, 0, 64, 32.
      sprite->rect = Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    }
    return sprite;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

std::shared_ptr<Asset> AssetBundle::BuildExact(std::size_t entry, PayloadSet& payloads) {
  if (auto it = built_.find(entry); it != built_.end()) return it->second;
  auto found = payloads.find(entry);
  if (found == payloads.end()) {
    // Entries built when a read was posted stay built until the bundle unloads, and an
    // unloaded bundle completes no read; decoding here is only a safety net.
    payloads.merge(DecodeAsset(*archive_, entry, BuiltEntries()));
    found = payloads.find(entry);
  }
  const std::string& name = archive_->index().assets[entry].name;
  std::shared_ptr<Asset> asset;
  std::visit(
      [&](auto& p) {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, TextPayload>) {
          asset = std::make_shared<TextAsset>(name, std::move(p.bytes));
        } else if constexpr (std::is_same_v<P, TemplatePayload>) {
          asset = MakeTemplate(name, std::move(p), name_);
        } else if constexpr (std::is_same_v<P, TexturePayload>) {
          auto t = std::make_shared<Texture2D>(name, p.image.width, p.image.height);
          t->rgba = std::move(p.image.rgba);
          asset = t;
        } else if constexpr (std::is_same_v<P, SpritePayload>) {
          auto s = std::make_shared<Sprite>(name);
          s->texture = std::static_pointer_cast<Texture2D>(BuildExact(p.texture, payloads));
          s->rect = p.rect.value_or(
              Rect{0, 0, static_cast<float>(s->texture->width), static_cast<float>(s->texture->height)});
          s->pivot = p.pivot;
          s->pixelsPerUnit = p.pixelsPerUnit;
          s->border = p.border;
          asset = s;
        } else if constexpr (std::is_same_v<P, AtlasPayload>) {
          auto a = std::make_shared<SpriteAtlas>(name);
          for (std::size_t s : p.sprites)
            a->sprites.push_back(std::static_pointer_cast<Sprite>(BuildExact(s, payloads)));
          asset = a;
        } else if constexpr (std::is_same_v<P, MaterialPayload>) {
          auto m = std::make_shared<Material>(name);
          m->shaderName = p.shaderName;
          m->shader = p.shader ? std::static_pointer_cast<Shader>(BuildExact(*p.shader, payloads))
                               : std::make_shared<Shader>(p.shaderName);
          m->floats = p.floats;
          m->colors = p.colors;
          for (const auto& [key, t] : p.textures)
            m->textures[key] = std::static_pointer_cast<Texture2D>(BuildExact(t, payloads));
          asset = m;
        } else if constexpr (std::is_same_v<P, ShaderPayload>) {
          asset = std::make_shared<Shader>(name);
        } else if constexpr (std::is_same_v<P, AudioPayload>) {
          auto c = std::make_shared<AudioClip>(name);
          c->channels = p.sound.channels;
          c->frequency = p.sound.frequency;
          c->samples = std::move(p.sound.samples);
          asset = c;
        } else if constexpr (std::is_same_v<P, FontPayload>) {
          asset = std::make_shared<Font>(name, std::move(p.bytes));
        } else if constexpr (std::is_same_v<P, ManifestPayload>) {
          asset = std::make_shared<AssetBundleManifest>(std::move(p.bundles), name);
        }
      },
      found->second);
  payloads.erase(found);
  built_[entry] = asset;
  return asset;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!archive_) return;
  if (unloadAllLoadedObjects) {
    for (auto& [entry, asset] : built_) asset->MarkUnloaded();
    for (auto& [entry, sprite] : textureSprites_) sprite->MarkUnloaded();
  }
  built_.clear();
  textureSprites_.clear();
  // The file's bytes, libzip's entry table and the index are freed on a worker (a large file's).
  const std::size_t bytes = archive_->byteSize();
  BundleWorker::Release(std::move(archive_), bytes);
  // Reads in flight complete with no asset when their decoding comes back (CompleteRead).
  auto it = Loaded().find(name_);
  if (it != Loaded().end() && it->second == this) Loaded().erase(it);
}

}  // namespace quarle::engine
