/*
 * Keeps one player's settings as a JSON object in memory, backed by a file. Every access goes
 * through Values(), which loads the file when the current player's path is not the one held; the
 * setters and deleters then have Save() write the whole object. Without a data directory the path
 * is empty and the values live in memory only. The store is one static object without a lock, so
 * calls must come from one thread at a time.
 */
#include "engine/io/player_prefs.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/player.h"
#include "engine/io/file_io.h"
#include "engine/log/engine_log.h"

namespace quarle::engine {
namespace {

struct Store {
  std::string file;  // the file the values were read from
  nlohmann::json values = nlohmann::json::object();
};

Store& S() {
  static Store store;
  return store;
}

std::string PrefsFile() {
  Player* player = Player::Current();
  const std::string dir = player != nullptr ? player->options().dataDir : std::string();
  return dir.empty() ? std::string() : dir + "/PlayerPrefs.json";
}

nlohmann::json& Values() {
  Store& s = S();
  const std::string file = PrefsFile();
  // Comparing paths on each access lets a new player with another data directory get its own
  // values without an explicit reload.
  if (file != s.file) {
    s.file = file;
    s.values = nlohmann::json::object();
    if (auto text = FileIO::ReadText(file)) {
      try {
        auto parsed = nlohmann::json::parse(*text);
        // The setters index by key, which needs an object; a file holding [1, 2] parses but leaves
        // the settings empty.
        if (parsed.is_object()) s.values = std::move(parsed);
      } catch (const nlohmann::json::exception& e) {
        // Keep the damaged file for inspection; start from empty settings.
        EngineLog::Error("PlayerPrefs: " + file + " is damaged (" + e.what() + "); starting empty");
        // With an error code a failed rename does not throw, and the settings start empty either
        // way.
        std::error_code ec;
        std::filesystem::rename(file, file + ".damaged", ec);
      }
    }
  }
  return s.values;
}

void Save() {
  const Store& s = S();
  if (s.file.empty()) return;
  // A failed write throws out of the setter, after the value in memory has changed.
  FileIO::WriteAtomic(s.file, s.values.dump(2));
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const auto& v = Values();
  auto it = v.find(key);
  // The stored type must match: "12" saved by SetString gives GetInt its default, not 12.
  return it != v.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  Values()[key] = value;
  Save();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const auto& v = Values();
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Values()[key] = value;
  Save();
}

bool PlayerPrefs::HasKey(const std::string& key) { return Values().contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
  Values().erase(key);
  Save();
}

void PlayerPrefs::DeleteAll() {
  Values() = nlohmann::json::object();
  Save();
}

// Once there is a data directory, its path differs from the cleared name, so the next Values()
// reads the file.
void PlayerPrefs::Reload() { S().file.clear(); }

}  // namespace quarle::engine
