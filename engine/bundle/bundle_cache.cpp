/*
 * Works out where a downloaded bundle is kept on disk from its URL and hash; it neither reads nor
 * writes the bundle. PathFor refuses URLs and hashes that do not qualify, then joins the cache
 * root, a folder name made from the URL, and the hash.
 */
#include "engine/bundle/bundle_cache.h"

#include <cctype>

#include "engine/core/application.h"
#include "engine/core/player.h"

namespace quarle::engine {
namespace {

// prefix must be given in lower case, since only text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The URL's last path element, made safe as one folder name.
std::string FileName(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const std::size_t slash = url.rfind('/');
  std::string_view last = slash == std::string_view::npos ? url : url.substr(slash + 1);
  std::string name;
  for (char c : last) {
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
    name += ok ? c : '_';
  }
  // A name of dots would step out of its own folder, so ".." becomes "_.."; a URL ending in a
  // slash gives "_".
  if (name.empty() || name == "." || name == "..") name = "_" + name;
  return name;
}

}  // namespace

std::filesystem::path BundleCache::Root() {
  if (Player::Current() == nullptr) return {};
  return Application::bundleCachePath();
}

bool BundleCache::IsValidHash(std::string_view hash) {
  if (hash.empty() || hash.size() > 64) return false;
  for (char c : hash)
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

bool BundleCache::IsCacheableUrl(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

std::optional<std::filesystem::path> BundleCache::PathFor(std::string_view url, std::string_view hash) {
  if (!IsCacheableUrl(url) || !IsValidHash(hash)) return std::nullopt;
  const std::filesystem::path root = Root();
  if (root.empty()) return std::nullopt;
  // The hashes "AB12" and "ab12" must lead to one folder, even on a case-sensitive file system.
  std::string lower(hash);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return root / FileName(url) / lower / "__data";
}

}  // namespace quarle::engine
