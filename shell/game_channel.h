#pragma once
// One distribution channel preset. Presets are built fresh on every read; the start-up
// component picks one by the name in the text resource "ch".

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarle {

class GameChannel {
 public:
  enum class Source : std::int32_t {
    TEST = 1,
    GOOGLE = 101,
    IOS = 102,
    WX_MINI_GAME = 103,
    TAPTAP = 104,
    ORVANE = 110,
    BRELLING = 112,
  };
  static inline const std::string MODE_DEV = "DEV";
  static inline const std::string MODE_PRODUCTION = "PRODUCTION";

  std::string name;
  Source source = Source::TEST;
  std::string mode = MODE_DEV;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::map<std::string, std::string>> addition;
  std::optional<std::vector<std::string>> defineSymbols;

  bool isProduction() const { return mode == MODE_PRODUCTION; }
  bool isEnabled64Bit() const { return source == Source::GOOGLE; }
  bool isGoogle() const { return source == Source::GOOGLE; }
  bool isTaptap() const { return source == Source::TAPTAP; }
  // The stored URL, or (stored from then on) the default of the source.
  const std::string& serverUrl();
  void SetServerUrl(std::string url) { serverUrl_ = std::move(url); }

  // The `addition` value, or "" when there is no map or no such key.
  std::string GetValue(const std::string& key) const;
  // GetValue("cdnUrl") with every "$VERSION" replaced by `version`.
  std::string GetCDNUrl(const std::string& version) const;

  // The preset of that name; with an empty name, the trimmed text of the resource "ch"
  // ("UNKNOWN" when it is missing). Throws std::runtime_error
  // "Specified channel name not found: <name>" for a name that names no preset.
  static std::shared_ptr<GameChannel> LoadChannel(const std::string& channelName = {});
  // A new descriptor of the preset of that name, unlogged; none for a name that names none.
  static std::optional<GameChannel> Preset(const std::string& name);
  // Names of every preset, in declaration order.
  static std::vector<std::string> PresetNames();

  static GameChannel Test001();
  static GameChannel Test002();
  static GameChannel Test003();
  static GameChannel ExternalTest001();
  static GameChannel Test101();
  static GameChannel Google();
  static GameChannel GoogleTest001();
  static GameChannel Taptap();
  static GameChannel TaptapTest001();
  static GameChannel Orvane();
  static GameChannel OrvaneTest001();
  static GameChannel Lumaro();
  static GameChannel LumaroTest001();
  static GameChannel WXMiniGame();
  static GameChannel WXMiniGameTest001();
  static GameChannel Brelling();
  static GameChannel BrellingTest001();

 private:
  std::string serverUrl_;
};

const char* SourceName(GameChannel::Source source);

}  // namespace quarle
