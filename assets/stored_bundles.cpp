/*
 * Keeps two process-wide tables: the digest remembered per bundle and the names already repaired.
 * Repair acts only on a remembered name, so Remember has to come first. It deletes the file, then
 * rewrites the persistent list's header.
 */
#include "assets/stored_bundles.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/io/file_io.h"
#include "shell/app_setting.h"
#include "shell/clog.h"

namespace quarle {
namespace {

std::map<std::string, std::string>& Digests() {
  static std::map<std::string, std::string> digests;
  return digests;
}

std::set<std::string>& Repaired() {
  static std::set<std::string> repaired;
  return repaired;
}

// The persistent list with header field 1 set to 0; its entries stay as they are.
void MarkListUnfinished() {
  const std::string path = AppSetting::PersistentDataPath() + AppSetting::ABFiles;
  const std::optional<std::string> text = engine::FileIO::ReadText(path);
  if (!text) return;
  const std::size_t bar = text->find('|');
  // A bar after the first newline belongs to an entry, not the header, so the list is left alone.
  if (bar == std::string::npos || bar > text->find('\n') || text->compare(0, bar, "0") == 0) return;
  std::string marked(1, '0');
  // Copies from the bar onward: "12|x" becomes "0|x".
  marked.append(*text, bar);
  engine::FileIO::WriteAtomic(path, marked);
}

}  // namespace

void StoredBundles::Remember(const std::string& name, const std::string& md5) { Digests()[name] = md5; }

std::optional<std::string> StoredBundles::ListedDigest(const std::string& name) {
  const auto it = Digests().find(name);
  if (it == Digests().end()) return std::nullopt;
  return it->second;
}

bool StoredBundles::Repair(const std::string& name, const std::string& why) {
  if (!Digests().contains(name)) return false;
  // A repeat call still answers true, but deletes and logs nothing.
  if (!Repaired().insert(name).second) return true;
  std::error_code ec;
  // With `ec`, a failed removal does not throw, and the list is still marked.
  std::filesystem::remove(AppSetting::PersistentDataPath() + name, ec);
  try {
    MarkListUnfinished();
  } catch (const std::exception& e) {
    CLog::Error({"Damaged bundle " + name + ": the list cannot be marked (" + e.what() + ")"});
  }
  CLog::Error({"Damaged bundle " + name + " removed (" + why + "); the next start downloads it again"});
  return true;
}

void StoredBundles::ResetForTests() {
  Digests().clear();
  Repaired().clear();
}

}  // namespace quarle
