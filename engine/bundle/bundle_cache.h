#pragma once
// The player's bundle cache: bundles downloaded with a content hash are kept in the bundle
// cache folder (Application::bundleCachePath()) as "<folder>/<file name>/<hash>/__data", so
// a later request for the same bundle and hash is served without the network. The file name
// is the last element of the URL's path, reduced to safe characters; the hash is the
// lower-case hex MD5 of the bundle file, so different bundles of the same file name do not
// meet. Only http and https URLs are cached: file:// bundles are local already.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarle::engine {

class BundleCache {
 public:
  // The cache folder of the running player; empty when no player runs.
  static std::filesystem::path Root();
  // 1 to 64 hex digits, upper or lower case.
  static bool IsValidHash(std::string_view hash);
  static bool IsCacheableUrl(std::string_view url);
  // Where `url` with `hash` is cached; nothing without a player, for a URL that is not cached
  // or an invalid hash.
  static std::optional<std::filesystem::path> PathFor(std::string_view url, std::string_view hash);
};

}  // namespace quarle::engine
