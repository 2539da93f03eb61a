/*
 * Answers questions about folders from the current player's options, looking the player up anew on
 * each call.
 */
#include "engine/core/application.h"

#include <filesystem>
#include <stdexcept>

#include "engine/text/url_path.h"

namespace quarle::engine {

Player& Application::P() {
  Player* player = Player::Current();
  if (player == nullptr) throw std::logic_error("no player is running");
  return *player;
}

std::string Application::persistentDataPath() { return P().options().dataDir; }

std::string Application::streamingAssetsFolder() {
  // Normalizing works on the text alone: with working directory /srv, "a/../game" gives
  // "/srv/game/StreamingAssets", whether or not the folder exists.
  return std::filesystem::absolute(P().options().gameDir).lexically_normal().string() + "/StreamingAssets";
}

std::string Application::streamingAssetsPath() { return UrlPath::FileUrl(streamingAssetsFolder()); }

std::string Application::bundleCachePath() { return P().options().dataDir + "/BundleCache"; }

}  // namespace quarle::engine
