#pragma once
// Application facts of the current player: version, language, network, folders, editor mode,
// and the requests to open a URL and to quit.

#include <string>

#include "engine/core/player.h"

namespace quarle::engine {

struct Application {
  static std::string version() { return P().device().version; }
  static bool isEditor() { return P().options().editor; }
  static std::string systemLanguage() { return P().device().systemLanguage; }
  static NetworkReachability internetReachability() { return P().device().network; }
  // The device's unique identifier, as the version server knows the device.
  static std::string deviceUniqueIdentifier() { return P().device().deviceId; }
  // The persistent data folder (no trailing '/').
  static std::string persistentDataPath();
  // The package's streaming-assets folder as a URL, "file://<game>/StreamingAssets" with the
  // folder's segments percent-encoded (no trailing '/'): as on Android, where it is a URL inside the package that only the web
  // request can read.
  static std::string streamingAssetsPath();
  // The same folder as a plain file path.
  static std::string streamingAssetsFolder();
  // The game folder itself.
  static std::string dataPath() { return P().options().gameDir; }
  // The folder the player keeps downloaded bundles in, inside the persistent data folder.
  static std::string bundleCachePath();
  static void OpenURL(const std::string& url) { P().OpenURL(url); }
  static void Quit(int status = 0) { P().Quit(status); }

 private:
  static Player& P();
};

}  // namespace quarle::engine
