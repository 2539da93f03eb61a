#pragma once
// Stored settings: integer and text values by key, kept in `<data>/PlayerPrefs.json` and
// written atomically on every change, so a crash loses at most the change in progress.

#include <string>

namespace quarle::engine {

struct PlayerPrefs {
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = {});
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Drops the in-memory copy so the next read loads the file again (a new player run).
  static void Reload();
};

}  // namespace quarle::engine
