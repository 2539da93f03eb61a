#pragma once
// The description of a pack source folder: "bundles.json" at its top, naming every bundle,
// its assets and its dependencies (the format is documented in tools/pack.h).

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bundle/asset_type.h"

namespace quarle::tools {

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackAsset {
  std::string name;
  engine::AssetType type = engine::AssetType::TextAsset;
  std::string file;                    // relative to the source folder; empty for inline data
  std::optional<nlohmann::json> data;  // inline JSON content
  // A build output ("built": true, such as the compiled hot-fix assembly): the file in the
  // source folder is a placeholder, and the pack needs --file to name the real one.
  bool built = false;
};

struct PackBundle {
  std::string path;      // as written, e.g. "UI/Main/MainUI"
  std::string fileName;  // e.g. "ui/main/mainui.template.brund3d"
  std::vector<PackAsset> assets;
  std::vector<std::string> dependencies;  // file names, resolved
};

struct PackSource {
  static constexpr const char* kFileName = "bundles.json";

  std::string platform;  // empty when bundles.json names none
  std::vector<PackBundle> bundles;

  // Reads and checks `<folder>/bundles.json`: known types, safe relative paths, unique bundle
  // names, dependencies that name bundles of the source. Throws PackError naming the problem.
  static PackSource Read(const std::filesystem::path& folder);
};

// The bundle file name for a bundle path: lower-cased, ".template" appended when the bundle
// holds object templates (unless the path ends with it already), then ".brund3d".
std::string BundleFileName(const std::string& path, bool holdsTemplates);

// A relative path of plain ASCII, forward slashes, no empty, "." or ".." element: safe to
// join under an output or source folder.
bool IsSafeRelativePath(const std::string& path);

}  // namespace quarle::tools
