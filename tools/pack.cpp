#include "tools/pack.h"

#include <algorithm>
#include <set>
#include <variant>

#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/asset_payload.h"
#include "engine/bundle/asset_type.h"
#include "engine/bundle/bundle_archive.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/core/document.h"
#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"

namespace quarle::tools {
namespace {

namespace fs = std::filesystem;
using engine::AssetType;

std::vector<std::uint8_t> AssetBytes(const PackOptions& options, const PackBundle& bundle,
                                     const PackAsset& asset) {
  if (asset.data) {
    // nlohmann::json keeps object keys sorted, so the same data always dumps the same way.
    const std::string text = asset.data->dump();
    return {text.begin(), text.end()};
  }
  auto over = options.files.find(asset.file);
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

ResourceFile WriteFile(const fs::path& out, const std::string& fileName,
                       const std::vector<std::uint8_t>& bytes) {
  try {
    engine::FileIO::WriteAtomic(out / fileName, bytes);
  } catch (const std::exception& e) {
    throw PackError(e.what());
  }
  return {fileName, engine::Md5::ToHex(engine::Md5::Of(bytes)), bytes.size()};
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

  PackResult result;
  std::vector<engine::ManifestBundle> manifest;
  const int total = static_cast<int>(source.bundles.size()) + 1;
  int done = 0;
  for (const PackBundle& bundle : source.bundles) {
    engine::BundleWriter writer(bundle.fileName);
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
      writer.Add(asset.name, asset.type, std::move(bytes), ext);
    }
    std::vector<std::uint8_t> bytes;
    try {
      bytes = writer.Write();
    } catch (const engine::BundleError& e) {
      throw PackError(bundle.fileName + ": " + e.what());
    }
    Verify(bytes, bundle.fileName);
    result.files.push_back(WriteFile(options.out, bundle.fileName, bytes));
    manifest.push_back({bundle.fileName, result.files.back().md5, bundle.dependencies});
    if (progress) progress(++done, total, bundle.fileName);
  }

  std::sort(manifest.begin(), manifest.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  engine::BundleWriter writer(platform);
  const std::string json = engine::AssetBundleManifest::ToJson(manifest);
  writer.Add(engine::AssetBundleManifest::kAssetName, AssetType::AssetBundleManifest,
             {json.begin(), json.end()});
  result.files.push_back(WriteFile(options.out, platform, writer.Write()));
  if (progress) progress(++done, total, platform);

  const std::string list =
      WriteResourceList(options.form, options.resVersion, options.versionData, result.files);
  try {
    engine::FileIO::WriteAtomic(options.out / "ABFiles.txt", list);
  } catch (const std::exception& e) {
    throw PackError(e.what());
  }
  std::sort(result.files.begin(), result.files.end(),
            [](const auto& a, const auto& b) { return a.file < b.file; });
  return result;
}

}  // namespace quarle::tools
