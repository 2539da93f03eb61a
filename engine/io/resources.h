#pragma once
// The game's resource folder (<game>/Resources): text resources and object templates by
// path without extension, as "ch" or "VersionCheck/VerCheckLang".

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quarle::engine {

class GameObject;
class Transform;

struct Resources {
  // The text of `<path>.txt`, `<path>.json`, `<path>.bytes` or `<path>`, the first found.
  static std::optional<std::string> LoadText(const std::string& path);
  // The object document `<path>.json`; nothing when missing. Throws std::runtime_error for
  // a file that is not JSON.
  static std::optional<nlohmann::json> LoadTemplate(const std::string& path);
  // Builds a copy of the template under `parent`; nullptr when there is no such template.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
};

}  // namespace quarle::engine
