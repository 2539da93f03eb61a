/*
 * Turns resource paths into text, parsed documents or built objects. Instantiate builds on
 * LoadTemplate, which reads and parses one .json file; LoadText stands apart and tries several
 * extensions. Nothing is cached here, so each call reads the disk again.
 */
#include "engine/io/resources.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/document.h"
#include "engine/core/player.h"
#include "engine/io/file_io.h"

namespace quarle::engine {
namespace {

std::filesystem::path Root() {
  Player* player = Player::Current();
  if (player == nullptr) return {};
  return std::filesystem::path(player->options().gameDir) / "Resources";
}

// Resource paths are the game's own, but keep them inside the folder all the same.
bool Inside(const std::string& path) {
  // A leading slash would make operator/ drop the root folder. The two dots are refused anywhere,
  // so a name like "a..b" fails too.
  return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos;
}

}  // namespace

std::optional<std::string> Resources::LoadText(const std::string& path) {
  if (!Inside(path)) return std::nullopt;
  const auto base = Root() / path;
  for (const char* ext : {".txt", ".json", ".bytes", ""}) {
    // The extension is appended, not replaced: "a.b" becomes "a.b.txt".
    const std::filesystem::path candidate = base.string() + ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec))
      if (auto text = FileIO::ReadText(candidate)) return text;
  }
  return std::nullopt;
}

std::optional<nlohmann::json> Resources::LoadTemplate(const std::string& path) {
  if (!Inside(path)) return std::nullopt;
  const auto file = std::filesystem::path(Root().string() + "/" + path + ".json");
  auto text = FileIO::ReadText(file);
  if (!text) return std::nullopt;
  try {
    return ParseDocument(*text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("template " + file.string() + " is " + e.what());
  }
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  auto doc = LoadTemplate(path);
  return doc ? BuildFromDocument(*doc, parent) : nullptr;
}

}  // namespace quarle::engine
