/*
 * Copies the build's endpoint settings into named strings that the channel presets and
 * GameChannel::serverUrl() read. Server URLs are taken over unchanged, while the CDN addresses are
 * put together here from one host and a folder name.
 */
#pragma once
// Server and content-delivery endpoints. The values are deployment settings of the build
// (cmake/BuildSettings.cmake); each is an absolute base URL ending in "/".

#include <string>

#include "build_settings.h"

namespace quarle {

// The members are inline, so the whole program shares one copy of each. They are built at
// start-up, so a static initialiser elsewhere can rely on them only if this header is included
// above it.
struct GameConfig {
  static inline const std::string SERVER_URL_TEST = build::SERVER_URL_TEST;
  static inline const std::string SERVER_URL_TEST_001 = build::SERVER_URL_TEST_001;
  static inline const std::string SERVER_URL_Brelling = build::SERVER_URL_Brelling;
  static inline const std::string SERVER_URL_BrellingRelease0000 = build::SERVER_URL_BrellingRelease0000;
  static inline const std::string SERVER_URL_TEST_002 = build::SERVER_URL_TEST_002;
  static inline const std::string SERVER_URL_TEST_003 = build::SERVER_URL_TEST_003;
  static inline const std::string SERVER_URL_EXTERNAL_TEST_001 = build::SERVER_URL_EXTERNAL_TEST_001;
  static inline const std::string SERVER_URL_GOOGLE = build::SERVER_URL_GOOGLE;
  static inline const std::string SERVER_URL_TAPTAP = build::SERVER_URL_TAPTAP;
  static inline const std::string SERVER_URL_TAPTAP1 = build::SERVER_URL_TAPTAP1;
  static inline const std::string SERVER_URL_WX_MINI_GAME = build::SERVER_URL_WX_MINI_GAME;
  // The host is joined without a separator, so it must end in "/". $VERSION is plain text at this
  // point; GameChannel::GetCDNUrl replaces it.
  static inline const std::string WX_MINI_GAME_CDN_TEST =
      std::string(build::CDN_HOST) + "WebGL/Test_$VERSION";
  static inline const std::string WX_MINI_GAME_CDN_RELEASE =
      std::string(build::CDN_HOST) + "WebGL/Release_$VERSION";
  // Reads the same build setting as SERVER_URL_WX_MINI_GAME, so changing that setting moves both.
  static inline const std::string SERVER_URL_BRELLING_MINI_GAME = build::SERVER_URL_WX_MINI_GAME;
  static inline const std::string BRELLING_GAME_CDN_TEST =
      std::string(build::CDN_HOST) + "WebGL/TestBrelling_$VERSION";
  static inline const std::string BRELLING_GAME_CDN_RELEASE =
      std::string(build::CDN_HOST) + "WebGL/ReleaseBrelling_$VERSION";
  static inline const std::string SERVER_URL_LUMARO = build::SERVER_URL_LUMARO;
};

}  // namespace quarle
