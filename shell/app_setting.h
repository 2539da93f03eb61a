#pragma once
// Process-wide settings: build constants, flags fixed at start-up, the selected channel and
// its server URLs, values from the version reply, and the folders and URLs of the game.

#include <memory>
#include <string>
#include <vector>

#include "engine/text/url_path.h"
#include "shell/e_platform_type.h"
#include "shell/game_channel.h"
#include "shell/shared_field.h"

namespace quarle {

class AppSetting {
 public:
  static inline const std::string ExtName = ".brund3d";
  static inline const std::string UIAtlasDir = "UIAtlas/";
  static inline const std::string SkeletonDataAssetDir = "SkeletonAnimation/";
  static inline const std::string SkeletonDataExtName = ".asset";
  static inline const std::string SkeletonDataName = "_SkeletonData";
  static inline const std::string HotFixName = "HotFix_Quarle";
  static inline const std::string HotFixName1 = "Quarle/Assets/Script/HotFix";
  static inline const std::string ProjectName = "Quarle";
  static inline const std::string ConfigName = "Config";
  static constexpr bool HotFixUnbound = true;
  static inline const std::string ConfigBundleDir = "Data/Json/";
  static inline const std::string HoxFixBundleDir = "Data/HotFix/";
  static inline const std::string ABFiles = "ABFiles.txt";
  static inline const std::string MapDataDir = "Data/MapData/";
  static inline const std::string BundleResDir = "Assets/GameRes/BundleRes/";
  static inline const std::string BundleArtResDir = "Assets/GameRes/ArtRes/";

  // The flags and numbers are fields of the hot-fix code's AppSetting too (SharedField): once
  // a hot-fix domain is bound, each side reads what the other wrote.
  static inline SharedField<bool> IsRelease{false};
  static inline SharedField<bool> IsVersionCheck{true};
  static inline SharedField<bool> LoaddelayTest{false};
  static inline SharedField<bool> ILRNotABTest{false};
  static inline SharedField<bool> EditorVerCheckt{false};
  static inline SharedField<bool> IsEncryptHotFix{false};
  static inline SharedField<bool> IsOnekeyLogin{false};
  static inline const std::vector<std::string> CopyAssetBundlesDirs = {"ui", "textures", "font", "effect",
                                                                       "sound"};
  static inline SharedField<bool> IsForcedUpdate{false};
  static inline SharedField<bool> IsAPPDownLoad{false};
  static inline SharedField<int> ApkState{0};
  static inline SharedField<bool> IsCDN{false};
  static inline std::shared_ptr<GameChannel> channel;
  static inline SharedField<std::string> HTTPLoginURL{std::string()};
  static inline SharedField<int> ServState{0};

  // Chooses the channel (resource "ch") and the server URLs. Throws when the channel name
  // names no preset.
  static void Init();
  static void SetHttpServer();
  static const std::string& HTTPServerURL() { return httpServerURL_; }

  // A development run's version server, used instead of the channel's (quarle play
  // --server). Throws std::invalid_argument unless `url` is an absolute http or https base
  // URL ending in '/': request paths are appended to it directly. Init applies it to the
  // selected channel, before the start-up line names the server.
  static void OverrideHttpServer(std::string url);
  // Why the override cannot serve `channel` (a production channel talks to its server over
  // https only), or "" when it can or there is none.
  static std::string HttpServerOverrideRefusal(const GameChannel& channel);

  // The edition's platform type, fixed by the build (QUARLE_PLATFORM_TYPE).
  static EPlatformType PlatformType();
  static std::string PlatformName() { return "Android"; }
  static constexpr bool IsWebGLPlatform() { return false; }
  // Development folders beside the working directory, with '/' separators.
  static std::string ILRCodeDir();
  static std::string ExportResBaseDir();
  // "<persistent data folder>/Android/" and its file:/// URL (segments percent-encoded, so a
  // folder with a space or '#' stays one path). A file's URL is the folder's URL +
  // engine::UrlPath::Encode(file).
  static std::string PersistentDataPath();
  static std::string PersistentDataURL() { return "file:///" + engine::UrlPath::Encode(PersistentDataPath()); }
  // "<streaming-assets folder>/Android/"; the folder is a URL already, so both are equal.
  static std::string StreamingAssetsPath();
  static std::string StreamingAssetsURL() { return StreamingAssetsPath(); }
  static std::string StreamingAssetsDir();

  // Back to the values a process starts with (tests run many start-ups in one process).
  static void ResetForTests();

 private:
  static inline std::string httpServerURL_;
  static inline std::string httpServerOverride_;
};

}  // namespace quarle
