/*
 * Turns bundles.json into a checked PackSource, or throws a PackError that names the problem. Read
 * parses the text and goes through the bundles in order, with ReadAsset settling the name and type
 * of each asset, and BundleFileName then derives the output name from the path and those types.
 * Dependencies are resolved in a second pass, once every file name is known, so a bundle may
 * depend on one listed after it.
 */
#include "tools/pack_source.h"

#include <algorithm>
#include <set>

#include "engine/core/document.h"
#include "engine/io/file_io.h"

namespace quarle::tools {
namespace {

using engine::AssetType;
using Json = nlohmann::json;

// Changes ASCII letters only and ignores the locale, so file names come out the same on every
// machine.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the suffix.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The type a file extension implies; nothing for a JSON file, whose kind must be given.
std::optional<AssetType> TypeOfExtension(const std::string& file) {
  // The extension keeps its dot, and only the last one counts: "HotFix.dll.bytes" gives ".bytes".
  // Lower-casing lets "Icon.PNG" match too.
  const std::string ext = Lower(std::filesystem::path(file).extension().string());
  if (ext == ".png") return AssetType::Texture2D;
  if (ext == ".wav") return AssetType::AudioClip;
  if (ext == ".ttf" || ext == ".otf") return AssetType::Font;
  if (ext == ".bytes" || ext == ".txt" || ext == ".dll" || ext == ".pdb" || ext == ".mdb")
    return AssetType::TextAsset;
  return std::nullopt;
}

PackAsset ReadAsset(const Json& a, const std::string& bundle) {
  const auto where = [&](const std::string& what) { return PackError("bundle '" + bundle + "': " + what); };
  if (!a.is_object()) throw where("every asset is an object");
  PackAsset asset;
  asset.file = a.value("file", std::string());
  if (a.contains("data")) asset.data = a["data"];
  asset.built = a.value("built", false);
  // The two sides are equal when both sources are given or neither is, so this one comparison
  // refuses both cases.
  if (asset.file.empty() == !asset.data) throw where("an asset needs either \"file\" or \"data\"");
  if (asset.built && asset.file.empty()) throw where("a built asset (\"built\": true) needs a \"file\"");
  if (!asset.file.empty() && !IsSafeRelativePath(asset.file))
    throw where("asset file '" + asset.file + "' must be a relative path inside the source folder");
  // Only the last extension is dropped: "UIAtlas/common.png" gives "common" and "HotFix.dll.bytes"
  // gives "HotFix.dll". Inline data has no file to take a name from, so it falls to the test
  // below.
  asset.name =
      a.value("name", asset.file.empty() ? std::string() : std::filesystem::path(asset.file).stem().string());
  if (asset.name.empty()) throw where("an asset with inline data needs a \"name\"");
  if (a.contains("type")) {
    const auto type = engine::ParseAssetType(a["type"].get<std::string>());
    // Object and AssetBundleManifest are types the engine can parse but a source folder may not
    // use, so they are refused like unknown ones.
    if (!type || *type == AssetType::Object || *type == AssetType::AssetBundleManifest)
      throw where("asset '" + asset.name + "' has unknown type '" + a["type"].get<std::string>() + "'");
    asset.type = *type;
  } else if (auto implied = TypeOfExtension(asset.file); implied && !asset.data) {
    asset.type = *implied;
  } else {
    throw where("asset '" + asset.name + "' needs a \"type\"");
  }
  return asset;
}

}  // namespace

// Cuts the path at each slash and tests every element, so "a//b", "a/" and "a/../b" all fail: the
// first two hold an empty element.
bool IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find('/', start);
    const std::string element =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (element.empty() || element == "." || element == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Bytes above ASCII fail whichever way char is signed: as negative values they are below 0x20,
  // as positive ones above 0x7e.
  for (char c : path)
    if (c < 0x20 || c > 0x7e || c == '\\' || c == ':') return false;
  return true;
}

std::string BundleFileName(const std::string& path, bool holdsTemplates) {
  std::string name = path;
  // The suffix test ignores case, so "UI/Box.Template" becomes ui/box.template.brund3d without a
  // second ".template".
  if (holdsTemplates && !EndsWith(Lower(name), ".template")) name += ".template";
  return Lower(name) + ".brund3d";
}

PackSource PackSource::Read(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  const auto text = engine::FileIO::ReadText(file);
  if (!text) throw PackError(file.string() + ": cannot be read");
  // Inline asset data sits inside five levels ({"bundles": [{"assets": [{"data": ...); one
  // level more lets data just past the player's bound reach the check of the packed bundle,
  // which refuses it as the player would.
  Json doc;
  try {
    doc = engine::ParseDocument(*text, engine::kMaxDocumentDepth + 6);
  } catch (const std::runtime_error& e) {
    throw PackError(file.string() + ": " + e.what());
  }
  if (!doc.is_object()) throw PackError(file.string() + ": not a JSON object");

  PackSource source;
  // Kept aside until all bundles are read. File names can serve as keys because duplicates are
  // refused before an entry is made.
  std::map<std::string, std::vector<std::string>> written;  // file name -> dependencies as written
  try {
    source.platform = doc.value("platform", std::string());
    for (const Json& b : doc.at("bundles")) {
      PackBundle bundle;
      bundle.path = b.at("path").get<std::string>();
      // BundleFileName adds the suffix itself, so a path that already had it would end up with it
      // twice.
      if (!IsSafeRelativePath(bundle.path) || EndsWith(Lower(bundle.path), ".brund3d"))
        throw PackError("bundle path '" + bundle.path +
                        "' must be a relative path of plain characters, without the \".brund3d\" suffix");
      // Names are compared without case and together with the type: a Texture2D and a SpriteAtlas
      // may both be "common", but "Common" and "common" of one type clash.
      std::set<std::pair<std::string, AssetType>> names;
      bool templates = false;
      for (const Json& a : b.at("assets")) {
        PackAsset asset = ReadAsset(a, bundle.path);
        if (!names.insert({Lower(asset.name), asset.type}).second)
          throw PackError("bundle '" + bundle.path + "': asset '" + asset.name + "' of type " +
                          engine::AssetTypeName(asset.type) + " is listed twice");
        // One GameObject is enough to make the whole bundle a template bundle, so the file name
        // can be derived only after the last asset.
        templates = templates || asset.type == AssetType::GameObject;
        bundle.assets.push_back(std::move(asset));
      }
      bundle.fileName = BundleFileName(bundle.path, templates);
      // Compares results and not paths, since different paths can meet: "UI/Box" with a GameObject
      // and "UI/Box.template" both make ui/box.template.brund3d.
      for (const auto& other : source.bundles)
        if (other.fileName == bundle.fileName)
          throw PackError("bundles '" + other.path + "' and '" + bundle.path + "' both make " +
                          bundle.fileName);
      // Must run before the next line, which moves the bundle and its file name away.
      written[bundle.fileName] = b.value("dependencies", std::vector<std::string>());
      source.bundles.push_back(std::move(bundle));
    }
  } catch (const Json::exception& e) {
    // A missing key or a value of the wrong type ends up here and becomes a PackError. A PackError
    // thrown inside the loop is no JSON exception and passes through unchanged.
    throw PackError(file.string() + ": " + e.what());
  }
  if (!source.platform.empty() && !IsSafeRelativePath(source.platform))
    throw PackError("platform '" + source.platform + "' is not a plain folder name");

  // Dependencies name other bundles by path (as written, any case) or by file name.
  for (auto& bundle : source.bundles) {
    for (const std::string& dep : written[bundle.fileName]) {
      // Points into source.bundles, which holds because this pass adds no bundles to the vector.
      const PackBundle* target = nullptr;
      for (const auto& other : source.bundles)
        if (Lower(other.path) == Lower(dep) || other.fileName == dep) target = &other;
      if (target == nullptr)
        throw PackError("bundle '" + bundle.path + "' depends on '" + dep + "', which is not packed");
      // Comparing addresses catches a bundle that names itself by path as well as by file name.
      if (target == &bundle) throw PackError("bundle '" + bundle.path + "' depends on itself");
      // A bundle named twice, once by path and once by file name, is stored once, in the place of
      // its first mention.
      if (std::find(bundle.dependencies.begin(), bundle.dependencies.end(), target->fileName) ==
          bundle.dependencies.end())
        bundle.dependencies.push_back(target->fileName);
    }
  }
  return source;
}

}  // namespace quarle::tools
