#include "tools/pack.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <variant>

#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/asset_payload.h"
#include "engine/bundle/asset_type.h"
#include "engine/bundle/bundle_archive.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/core/document.h"
#include "engine/crypto/ed25519.h"
#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"
#include "tools/pack_checks.h"

namespace quarle::tools {
namespace {

namespace fs = std::filesystem;
using engine::AssetType;

constexpr const char* kSignatureFile = "ABFiles.txt.sig";

std::vector<std::uint8_t> AssetBytes(const PackOptions& options, const PackBundle& bundle,
                                     const PackAsset& asset) {
  if (asset.data) {
    // nlohmann::json keeps object keys sorted, so the same data always dumps the same way.
    const std::string text = asset.data->dump();
    return {text.begin(), text.end()};
  }
  auto over = options.files.find(asset.file);
  if (asset.built && over == options.files.end())
    throw PackError("bundle '" + bundle.path + "': asset file " + asset.file +
                    " is a build output (\"built\": true); give the built file with --file " + asset.file +
                    "=PATH");
  const fs::path path = over != options.files.end() ? over->second : options.source / asset.file;
  auto bytes = engine::FileIO::ReadBytes(path);
  if (!bytes)
    throw PackError("bundle '" + bundle.path + "': asset file " + path.string() + " cannot be read");
  return std::move(*bytes);
}

// Decodes every asset of a packed bundle, as the player will, and checks what only the
// whole bundle can tell (a sprite's rectangle inside its texture).
void Verify(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
  try {
    auto archive = engine::BundleArchive::Open(bytes, fileName);
    for (std::size_t i = 0; i < archive->index().assets.size(); ++i) {
      engine::PayloadSet payloads = engine::DecodeAsset(*archive, i, {});
      const auto* sprite = std::get_if<engine::SpritePayload>(&payloads.at(i));
      if (sprite == nullptr || !sprite->rect) continue;
      const auto& image = std::get<engine::TexturePayload>(payloads.at(sprite->texture)).image;
      const engine::Rect& r = *sprite->rect;
      // The rectangle may touch the texture's edge: for an image 64 wide, an xMax of 64 passes and
      // 65 is refused. An empty rectangle is refused too.
      if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.xMax() > image.width ||
          r.yMax() > image.height)
        throw engine::BundleError("sprite '" + archive->index().assets[i].name + "': rect lies outside its " +
                                  std::to_string(image.width) + "x" + std::to_string(image.height) +
                                  " texture");
    }
  } catch (const engine::BundleError& e) {
    throw PackError(fileName + ": " + e.what());
  }
}

// Digest and size come from the bytes in memory, the same ones handed to WriteAtomic; nothing is
// read back from disk.
ResourceFile WriteFile(const fs::path& out, const std::string& fileName,
                       const std::vector<std::uint8_t>& bytes) {
  try {
    engine::FileIO::WriteAtomic(out / fileName, bytes);
  } catch (const std::exception& e) {
    throw PackError(e.what());
  }
  return {fileName, engine::Md5::ToHex(engine::Md5::Of(bytes)), bytes.size()};
}

// The files an earlier pack listed in the output's ABFiles.txt; names that would lead out of
// the folder are not ours to touch.
std::set<std::string> ListedFiles(const fs::path& out) {
  std::set<std::string> files;
  for (const ResourceFile& f : ReadResourceList(out / "ABFiles.txt").value_or(std::vector<ResourceFile>{}))
    if (IsSafeRelativePath(f.file)) files.insert(f.file);
  return files;
}

// The folder a pack is built in: beside the output, so its files move into place by rename.
fs::path StageFor(const fs::path& out) {
  const fs::path absolute = fs::absolute(out).lexically_normal();
  const fs::path parent =
      absolute.has_filename() ? absolute.parent_path() : absolute.parent_path().parent_path();
  const std::string name = (absolute.has_filename() ? absolute : absolute.parent_path()).filename().string();
  return parent / ("." + name + ".packing-" + std::to_string(::getpid()));
}

// Moves a finished pack into the output folder: the bundles, then ABFiles.txt (so a host
// serving the folder never lists a file that is not there yet), then removes the bundles the
// earlier list named and this one does not.
void Publish(const fs::path& stage, const fs::path& out, const std::vector<ResourceFile>& files) {
  const std::set<std::string> earlier = ListedFiles(out);
  try {
    for (const ResourceFile& f : files) {
      fs::create_directories((out / f.file).parent_path());
      fs::rename(stage / f.file, out / f.file);
    }
    fs::rename(stage / "ABFiles.txt", out / "ABFiles.txt");
    if (fs::exists(stage / kSignatureFile))
      fs::rename(stage / kSignatureFile, out / kSignatureFile);
    else
      fs::remove(out / kSignatureFile);  // an earlier pack's signature is over another list
  } catch (const fs::filesystem_error& e) {
    throw PackError(std::string("cannot move the pack into ") + out.string() + ": " + e.what());
  }
  std::set<std::string> now;
  for (const ResourceFile& f : files) now.insert(f.file);
  for (const std::string& file : earlier) {
    if (now.count(file) != 0) continue;
    std::error_code ignored;
    fs::remove(out / file, ignored);
  }
}

}  // namespace

PackResult Pack(const PackOptions& options,
                const std::function<void(int, int, const std::string&)>& progress) {
  const PackSource source = PackSource::Read(options.source);
  std::set<std::string> used;
  for (const auto& b : source.bundles)
    for (const auto& a : b.assets) used.insert(a.file);
  for (const auto& [file, path] : options.files)
    if (used.count(file) == 0)
      throw PackError("--file " + file + ": no asset of " + PackSource::kFileName + " uses that file");
  const std::string platform = !options.platform.empty()  ? options.platform
                               : !source.platform.empty() ? source.platform
                                                          : "Android";
  if (!IsSafeRelativePath(platform) || platform.find('/') != std::string::npos)
    throw PackError("platform '" + platform + "' is not a plain folder name");
  for (const auto& b : source.bundles)
    if (b.fileName == platform)
      throw PackError("bundle '" + b.path + "' would overwrite the manifest bundle");

  // The signing key is read first (a pack that cannot sign writes nothing), and never from
  // the folders that ship: the source and the output.
  std::optional<std::string> key;
  if (!options.signingKey.empty()) {
    const fs::path keyPath = fs::weakly_canonical(options.signingKey);
    for (const fs::path& shipped : {options.source, options.out}) {
      const fs::path folder = fs::weakly_canonical(shipped);
      if (std::mismatch(folder.begin(), folder.end(), keyPath.begin(), keyPath.end()).first == folder.end())
        throw PackError("--sign " + options.signingKey.string() + ": the private key must not lie inside " +
                        shipped.string() + ", which ships");
    }
    key = engine::FileIO::ReadText(options.signingKey);
    if (!key) throw PackError("--sign " + options.signingKey.string() + ": cannot be read");
    try {
      engine::Ed25519::PublicBase64Of(*key);
    } catch (const std::runtime_error& e) {
      throw PackError("--sign " + options.signingKey.string() + ": " + e.what());
    }
  }

  // Everything is built in a folder beside the output and moved in only when the whole pack
  // succeeded: after any failure the output is exactly as it was.
  const fs::path stage = StageFor(options.out);
  std::error_code ignored;
  fs::remove_all(stage, ignored);
  struct StageRemover {
    fs::path path;
    ~StageRemover() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remover{stage};

  PackResult result;
  std::vector<engine::ManifestBundle> manifest;
  const int total = static_cast<int>(source.bundles.size()) + 1;
  int done = 0;
  const DocumentCheck documents(source);
  for (const PackBundle& bundle : source.bundles) {
    engine::BundleWriter writer(bundle.fileName);
    std::vector<std::pair<const PackAsset*, std::vector<std::uint8_t>>> templates;
    for (const PackAsset& asset : bundle.assets) {
      // A font keeps its own extension inside the archive, so a user unpacking it can open it.
      std::string ext;
      if (asset.type == AssetType::Font && !asset.file.empty())
        ext = fs::path(asset.file).extension().string();
      std::vector<std::uint8_t> bytes = AssetBytes(options, bundle, asset);
      // Refused here as the player refuses it, before hundreds of megabytes are compressed.
      if (engine::IsDocument(asset.type) && bytes.size() > engine::kMaxDocumentBytes)
        throw PackError("bundle '" + bundle.path + "': asset '" + asset.name + "' (" +
                        engine::AssetTypeName(asset.type) + ", " + (asset.file.empty() ? "inline data" : asset.file) +
                        ") is " + std::to_string(bytes.size()) + " bytes, more than the " +
                        std::to_string(engine::kMaxDocumentBytes) + " a template or scene document may be");
      if (asset.type == AssetType::GameObject) templates.emplace_back(&asset, bytes);
      writer.Add(asset.name, asset.type, std::move(bytes), ext);
    }
    std::vector<std::uint8_t> bytes;
    try {
      bytes = writer.Write();
    } catch (const engine::BundleError& e) {
      throw PackError(bundle.fileName + ": " + e.what());
    }
    Verify(bytes, bundle.fileName);
    // Decoded by Verify already, so each parses within the player's bounds.
    for (const auto& [asset, text] : templates)
      documents.Check(
          engine::ParseDocument(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())),
          bundle.fileName, asset->name);
    result.files.push_back(WriteFile(stage, bundle.fileName, bytes));
    manifest.push_back({bundle.fileName, result.files.back().md5, bundle.dependencies});
    result.dependencies[bundle.fileName] = bundle.dependencies;
    if (progress) progress(++done, total, bundle.fileName);
  }

  std::sort(manifest.begin(), manifest.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  engine::BundleWriter writer(platform);
  const std::string json = engine::AssetBundleManifest::ToJson(manifest);
  writer.Add(engine::AssetBundleManifest::kAssetName, AssetType::AssetBundleManifest,
             {json.begin(), json.end()});
  result.files.push_back(WriteFile(stage, platform, writer.Write()));
  if (progress) progress(++done, total, platform);

  const std::string list =
      WriteResourceList(options.form, options.resVersion, options.versionData, result.files);
  try {
    engine::FileIO::WriteAtomic(stage / "ABFiles.txt", list);
    if (!options.signingKey.empty()) {
      const auto signature =
          engine::Ed25519::Sign(*key, {reinterpret_cast<const std::uint8_t*>(list.data()), list.size()});
      engine::FileIO::WriteAtomic(stage / kSignatureFile,
                                  std::vector<std::uint8_t>(signature.begin(), signature.end()));
    }
  } catch (const std::exception& e) {
    throw PackError(e.what());
  }
  Publish(stage, options.out, result.files);
  std::sort(result.files.begin(), result.files.end(),
            [](const auto& a, const auto& b) { return a.file < b.file; });
  return result;
}

}  // namespace quarle::tools
