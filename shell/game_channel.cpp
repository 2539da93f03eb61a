/*
 * Holds the table of channel presets and turns a channel name into a ready channel object.
 * LoadChannel takes the name from its caller or from the "ch" resource, Preset finds it in the
 * table and runs its factory, and the result is handed out as a new shared object. Since a factory
 * builds a fresh value on each lookup, a server URL changed on one loaded channel does not reach
 * the next. Production presets are built with Make, and their test variants are copies altered by
 * Derive.
 */
#include "shell/game_channel.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/io/resources.h"
#include "engine/text/trim.h"
#include "shell/game_config.h"
#include "shell/log.h"

namespace quarle {
namespace {

using Src = GameChannel::Source;
using Symbols = std::vector<std::string>;
// Used by Test001, Taptap and Orvane, and through Derive by the test variants of the last two, so
// a change here reaches all of them.
const std::string kTaptapBundle = "com.orvane.vantor";
const std::string kLumaroBundle = "com.orvane.vantor2";

// With `url` left empty, serverUrl() later picks the address from `source`. `addition` is not set
// here; presets with a CDN fill it in afterwards.
GameChannel Make(std::string name, Src source, const std::string& mode, std::optional<std::string> bundle,
                 std::optional<Symbols> symbols, std::string url = {}) {
  GameChannel c;
  c.name = std::move(name);
  c.source = source;
  c.mode = mode;
  c.bundleIdentifier = std::move(bundle);
  c.defineSymbols = std::move(symbols);
  c.SetServerUrl(std::move(url));
  return c;
}

// A test preset made from a production one: new name, development mode, new server URL.
GameChannel Derive(GameChannel base, std::string name, std::string url) {
  // `base` is a copy, so the production preset is untouched. Source, bundle identifier, symbols
  // and `addition` carry over, which is why a variant with its own CDN must replace `addition`
  // itself.
  base.name = std::move(name);
  base.mode = GameChannel::MODE_DEV;
  base.SetServerUrl(std::move(url));
  return base;
}

// The key must stay the one GetCDNUrl looks up.
std::map<std::string, std::string> Cdn(const std::string& url) { return {{"cdnUrl", url}}; }

// Lookup goes by the name in this table, not by the one inside the channel, so a new preset needs
// the same name in both places. Function pointers keep a preset from being built until it is asked
// for.
const std::vector<std::pair<std::string, GameChannel (*)()>>& Presets() {
  static const std::vector<std::pair<std::string, GameChannel (*)()>> presets = {
      {"Test001", &GameChannel::Test001},
      {"Test002", &GameChannel::Test002},
      {"Test003", &GameChannel::Test003},
      {"ExternalTest001", &GameChannel::ExternalTest001},
      {"Test101", &GameChannel::Test101},
      {"Google", &GameChannel::Google},
      {"GoogleTest001", &GameChannel::GoogleTest001},
      {"Taptap", &GameChannel::Taptap},
      {"TaptapTest001", &GameChannel::TaptapTest001},
      {"Orvane", &GameChannel::Orvane},
      {"OrvaneTest001", &GameChannel::OrvaneTest001},
      {"Lumaro", &GameChannel::Lumaro},
      {"LumaroTest001", &GameChannel::LumaroTest001},
      {"WXMiniGame", &GameChannel::WXMiniGame},
      {"WXMiniGameTest001", &GameChannel::WXMiniGameTest001},
      {"Brelling", &GameChannel::Brelling},
      {"BrellingTest001", &GameChannel::BrellingTest001},
  };
  return presets;
}

}  // namespace

const char* SourceName(GameChannel::Source source) {
  switch (source) {
    case Src::TEST:
      return "TEST";
    case Src::GOOGLE:
      return "GOOGLE";
    case Src::IOS:
      return "IOS";
    case Src::WX_MINI_GAME:
      return "WX_MINI_GAME";
    case Src::TAPTAP:
      return "TAPTAP";
    case Src::ORVANE:
      return "ORVANE";
    case Src::BRELLING:
      return "BRELLING";
  }
  return "UNKNOWN";
}

// Resolves the address on first use and keeps it, so it is not const, and changing `source`
// afterwards no longer changes the URL. An address set explicitly skips the switch.
const std::string& GameChannel::serverUrl() {
  if (serverUrl_.empty()) {
    switch (source) {
      case Src::GOOGLE:
        serverUrl_ = GameConfig::SERVER_URL_GOOGLE;
        break;
      case Src::WX_MINI_GAME:
      case Src::BRELLING:
        serverUrl_ = GameConfig::SERVER_URL_WX_MINI_GAME;
        break;
      case Src::TAPTAP:
        serverUrl_ = GameConfig::SERVER_URL_TAPTAP;
        break;
      // Test001 and Test101, for example, pass no URL and get their address here.
      default:
        serverUrl_ = GameConfig::SERVER_URL_TEST;
        break;
    }
  }
  return serverUrl_;
}

// A missing key and a key with an empty value give the same empty string. Using find avoids
// inserting the key, which operator[] would do.
std::string GameChannel::GetValue(const std::string& key) const {
  if (!addition) return {};
  auto it = addition->find(key);
  return it == addition->end() ? std::string() : it->second;
}

std::string GameChannel::GetCDNUrl(const std::string& version) const {
  std::string url = GetValue("cdnUrl");
  const std::string placeholder = "$VERSION";
  // The search resumes behind the inserted text, so a version that itself contains "$VERSION"
  // cannot loop for ever. With version "1.2", "x/$VERSION/y" is replaced at position 2 to give
  // "x/1.2/y", and the search goes on from 5.
  for (auto pos = url.find(placeholder); pos != std::string::npos;
       pos = url.find(placeholder, pos + version.size()))
    url.replace(pos, placeholder.size(), version);
  return url;
}

std::vector<std::string> GameChannel::PresetNames() {
  std::vector<std::string> names;
  for (const auto& [name, make] : Presets()) names.push_back(name);
  return names;
}

std::shared_ptr<GameChannel> GameChannel::LoadChannel(const std::string& channelName) {
  std::string name = channelName;
  if (name.empty()) {
    // A missing resource yields "UNKNOWN", which is no preset, so it ends in the exception below
    // with that name in the message.
    auto text = engine::Resources::LoadText("ch");
    // Read as the managed text asset reads it: without a byte-order mark, then trimmed.
    name = text ? std::string(engine::Trim(engine::WithoutByteOrderMark(*text))) : "UNKNOWN";
  }
  std::optional<GameChannel> preset = Preset(name);
  if (!preset) throw std::runtime_error("Specified channel name not found: " + name);
  // The caller gets its own object and may alter it, as AppSetting::Init does with the server URL.
  auto channel = std::make_shared<GameChannel>(std::move(*preset));
  Log::Debug({"Channel info:", channel->name, SourceName(channel->source), channel->mode});
  return channel;
}

// The comparison is exact, including case, and only the matching entry's factory runs.
std::optional<GameChannel> GameChannel::Preset(const std::string& name) {
  for (const auto& [presetName, make] : Presets())
    if (presetName == name) return make();
  return std::nullopt;
}

GameChannel GameChannel::Test001() {
  return Make("Test001", Src::TEST, MODE_DEV, kTaptapBundle, std::nullopt);
}
// The explicit URL is what sets this apart from Test101, which has the same source and mode.
GameChannel GameChannel::Test002() {
  return Make("Test002", Src::TEST, MODE_DEV, std::nullopt, std::nullopt, GameConfig::SERVER_URL_TEST_002);
}
GameChannel GameChannel::Test003() {
  return Make("Test003", Src::TEST, MODE_DEV, std::nullopt, std::nullopt, GameConfig::SERVER_URL_TEST_003);
}
GameChannel GameChannel::ExternalTest001() {
  return Make("ExternalTest001", Src::TEST, MODE_DEV, std::nullopt, std::nullopt,
              GameConfig::SERVER_URL_EXTERNAL_TEST_001);
}
GameChannel GameChannel::Test101() {
  return Make("Test101", Src::TEST, MODE_DEV, std::nullopt, std::nullopt);
}
GameChannel GameChannel::Google() {
  return Make("Google", Src::GOOGLE, MODE_PRODUCTION, std::nullopt, Symbols{"OWN_GP"});
}
GameChannel GameChannel::GoogleTest001() {
  GameChannel c = Derive(Google(), "GoogleTest001", GameConfig::SERVER_URL_TEST);
  c.source = Src::GOOGLE;
  return c;
}
GameChannel GameChannel::Taptap() {
  return Make("Taptap", Src::TAPTAP, MODE_PRODUCTION, kTaptapBundle, Symbols{"OWN_TAPTAP"});
}
// The test URL has to be given: the copy keeps Src::TAPTAP, so an empty one would resolve to
// SERVER_URL_TAPTAP.
GameChannel GameChannel::TaptapTest001() {
  return Derive(Taptap(), "TaptapTest001", GameConfig::SERVER_URL_TEST_001);
}
GameChannel GameChannel::Orvane() {
  return Make("Orvane", Src::ORVANE, MODE_PRODUCTION, kTaptapBundle, Symbols{"OWN_ORVANE"});
}
GameChannel GameChannel::OrvaneTest001() {
  return Derive(Orvane(), "OrvaneTest001", GameConfig::SERVER_URL_TEST_001);
}
// Shares its source with Orvane, so code that must tell them apart needs the name, the bundle
// identifier or the extra symbol. The source could not select this server either, hence the
// explicit URL.
GameChannel GameChannel::Lumaro() {
  return Make("Lumaro", Src::ORVANE, MODE_PRODUCTION, kLumaroBundle, Symbols{"OWN_ORVANE", "OWN_LUMARO"},
              GameConfig::SERVER_URL_LUMARO);
}
GameChannel GameChannel::LumaroTest001() {
  return Derive(Lumaro(), "LumaroTest001", GameConfig::SERVER_URL_TEST_001);
}
GameChannel GameChannel::WXMiniGame() {
  GameChannel c = Make("WXMiniGame", Src::WX_MINI_GAME, MODE_PRODUCTION, std::nullopt,
                       Symbols{"OWN_WEBGL", "OWN_WEIXIN"});
  c.addition = Cdn(GameConfig::WX_MINI_GAME_CDN_RELEASE);
  return c;
}
GameChannel GameChannel::WXMiniGameTest001() {
  GameChannel c = Derive(WXMiniGame(), "WXMiniGameTest001", GameConfig::SERVER_URL_TEST_001);
  // Replaces the release CDN that Derive copied along; otherwise the test channel would load from
  // it.
  c.addition = Cdn(GameConfig::WX_MINI_GAME_CDN_TEST);
  return c;
}
// Passes no URL, so serverUrl() gives it the same server as WXMiniGame; only the CDN is its own.
GameChannel GameChannel::Brelling() {
  GameChannel c = Make("Brelling", Src::BRELLING, MODE_PRODUCTION, std::nullopt, Symbols{"OWN_BRELLING"});
  c.addition = Cdn(GameConfig::BRELLING_GAME_CDN_RELEASE);
  return c;
}
GameChannel GameChannel::BrellingTest001() {
  GameChannel c = Derive(Brelling(), "BrellingTest001", GameConfig::SERVER_URL_TEST_001);
  c.addition = Cdn(GameConfig::BRELLING_GAME_CDN_TEST);
  return c;
}

}  // namespace quarle
