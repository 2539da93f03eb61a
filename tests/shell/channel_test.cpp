/*
 * Compares the channel presets with a hand-written table, checks the URLs taken from them, and
 * tests how the game picks its preset from Resources/ch.txt. The preset tests load channels by
 * name and need no player. The selection tests follow a fixed order: write the resource into a
 * temporary game folder, create a player over that folder, then call AppSetting::Init. Init keeps
 * its choice in static state shared by the whole process, so the fixture resets it after each
 * test.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "shell/app_setting.h"
#include "shell/game_channel.h"
#include "shell/game_config.h"
#include "tests/support/test_support.h"

namespace quarle {
namespace {

using Src = GameChannel::Source;

// The server and CDN are pointers to the GameConfig values, which lets nullptr stand for "none". A
// row therefore proves which constant a preset uses, not what that constant contains.
struct PresetRow {
  const char* name;
  Src source;
  bool production;
  const char* bundle;  // nullptr: none
  std::vector<std::string> symbols;
  const std::string* url;
  const std::string* cdn;  // nullptr: no "cdnUrl"
};

TEST(GameChannelTest, EveryPresetHasItsSourceModeBundleSymbolsServerAndCdn) {
  // Presets can share a source: the Lumaro ones are ORVANE as well, and are told apart by their
  // bundle and the additional OWN_LUMARO symbol.
  const std::vector<PresetRow> rows = {
      {"Test001", Src::TEST, false, "com.orvane.vantor", {}, &GameConfig::SERVER_URL_TEST, nullptr},
      {"Test002", Src::TEST, false, nullptr, {}, &GameConfig::SERVER_URL_TEST_002, nullptr},
      {"Test003", Src::TEST, false, nullptr, {}, &GameConfig::SERVER_URL_TEST_003, nullptr},
      {"ExternalTest001", Src::TEST, false, nullptr, {}, &GameConfig::SERVER_URL_EXTERNAL_TEST_001, nullptr},
      {"Test101", Src::TEST, false, nullptr, {}, &GameConfig::SERVER_URL_TEST, nullptr},
      {"Google", Src::GOOGLE, true, nullptr, {"OWN_GP"}, &GameConfig::SERVER_URL_GOOGLE, nullptr},
      {"GoogleTest001", Src::GOOGLE, false, nullptr, {"OWN_GP"}, &GameConfig::SERVER_URL_TEST, nullptr},
      {"Taptap",
       Src::TAPTAP,
       true,
       "com.orvane.vantor",
       {"OWN_TAPTAP"},
       &GameConfig::SERVER_URL_TAPTAP,
       nullptr},
      {"TaptapTest001",
       Src::TAPTAP,
       false,
       "com.orvane.vantor",
       {"OWN_TAPTAP"},
       &GameConfig::SERVER_URL_TEST_001,
       nullptr},
      {"Orvane",
       Src::ORVANE,
       true,
       "com.orvane.vantor",
       {"OWN_ORVANE"},
       &GameConfig::SERVER_URL_TEST,
       nullptr},
      {"OrvaneTest001",
       Src::ORVANE,
       false,
       "com.orvane.vantor",
       {"OWN_ORVANE"},
       &GameConfig::SERVER_URL_TEST_001,
       nullptr},
      {"Lumaro",
       Src::ORVANE,
       true,
       "com.orvane.vantor2",
       {"OWN_ORVANE", "OWN_LUMARO"},
       &GameConfig::SERVER_URL_LUMARO,
       nullptr},
      {"LumaroTest001",
       Src::ORVANE,
       false,
       "com.orvane.vantor2",
       {"OWN_ORVANE", "OWN_LUMARO"},
       &GameConfig::SERVER_URL_TEST_001,
       nullptr},
      {"WXMiniGame",
       Src::WX_MINI_GAME,
       true,
       nullptr,
       {"OWN_WEBGL", "OWN_WEIXIN"},
       &GameConfig::SERVER_URL_WX_MINI_GAME,
       &GameConfig::WX_MINI_GAME_CDN_RELEASE},
      {"WXMiniGameTest001",
       Src::WX_MINI_GAME,
       false,
       nullptr,
       {"OWN_WEBGL", "OWN_WEIXIN"},
       &GameConfig::SERVER_URL_TEST_001,
       &GameConfig::WX_MINI_GAME_CDN_TEST},
      {"Brelling",
       Src::BRELLING,
       true,
       nullptr,
       {"OWN_BRELLING"},
       &GameConfig::SERVER_URL_WX_MINI_GAME,
       &GameConfig::BRELLING_GAME_CDN_RELEASE},
      {"BrellingTest001",
       Src::BRELLING,
       false,
       nullptr,
       {"OWN_BRELLING"},
       &GameConfig::SERVER_URL_TEST_001,
       &GameConfig::BRELLING_GAME_CDN_TEST},
  };
  // The loop visits only the rows, so this count is what catches a preset added without one.
  ASSERT_EQ(GameChannel::PresetNames().size(), rows.size());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto c = GameChannel::LoadChannel(row.name);
    EXPECT_EQ(c->name, row.name);
    EXPECT_EQ(c->source, row.source);
    EXPECT_EQ(c->isProduction(), row.production);
    EXPECT_EQ(c->mode, row.production ? "PRODUCTION" : "DEV");
    // Presence is compared by itself, so a preset that gains an unexpected bundle fails too.
    EXPECT_EQ(c->bundleIdentifier.has_value(), row.bundle != nullptr);
    if (row.bundle) {
      EXPECT_EQ(*c->bundleIdentifier, row.bundle);
    }
    // An absent list and an empty list count as the same here, so a row with no symbols accepts
    // either.
    EXPECT_EQ(c->defineSymbols.value_or(std::vector<std::string>{}), row.symbols);
    EXPECT_EQ(c->serverUrl(), *row.url);
    EXPECT_EQ(c->isGoogle(), row.source == Src::GOOGLE);
    EXPECT_EQ(c->isTaptap(), row.source == Src::TAPTAP);
    // GetValue gives an empty string for a key that is not set, which is what a row without a CDN
    // expects.
    EXPECT_EQ(c->GetValue("cdnUrl"), row.cdn ? *row.cdn : std::string());
  }
}

// Takes the names from the presets themselves, so a new preset is covered without a change here.
TEST(GameChannelTest, ServerUrlsAreAbsoluteBaseUrlsAndProductionOnesUseHttps) {
  for (const auto& name : GameChannel::PresetNames()) {
    auto c = GameChannel::LoadChannel(name);
    const std::string url = c->serverUrl();
    // Paths are appended directly, as in the login URL made of the server URL plus
    // "Orv_Game_Data_Server", so without the final slash the host and path would run together.
    EXPECT_EQ(url.back(), '/') << name;
    if (c->isProduction()) {
      // With start position 0, rfind can match only at the beginning, which makes this a prefix
      // test.
      EXPECT_EQ(url.rfind("https://", 0), 0u) << name;
    } else {
      EXPECT_TRUE(url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) << name;
    }
  }
}

TEST(GameChannelTest, CdnUrlReplacesEveryVersionPlaceholder) {
  auto wx = GameChannel::LoadChannel("WXMiniGame");
  EXPECT_EQ(wx->GetCDNUrl("1.2.3"), build::CDN_HOST + std::string("WebGL/Release_1.2.3"));
  // A channel without a "cdnUrl" gives an empty string, not an error.
  EXPECT_EQ(GameChannel::LoadChannel("Taptap")->GetCDNUrl("1.2.3"), "");
  GameChannel twice;
  // Two placeholders in one address show that replacing does not stop after the first.
  twice.addition = std::map<std::string, std::string>{{"cdnUrl", "a/$VERSION/b/$VERSION"}};
  // The version itself contains the placeholder. Scanning the inserted text again would turn
  // "$VERSION1" into "$VERSION11" and go on without end.
  EXPECT_EQ(twice.GetCDNUrl("$VERSION1"), "a/$VERSION1/b/$VERSION1") << "a replacement is not scanned again";
  EXPECT_EQ(twice.GetValue("missing"), "");
}

// The player is a local of each test body, so it is already gone when TearDown resets the
// settings.
class ChannelSelectionTest : public ::testing::Test {
 protected:
  void TearDown() override { AppSetting::ResetForTests(); }
  quarle::testing::TempDir game;
  engine::LogCapture log;
};

TEST_F(ChannelSelectionTest, ChResourceIsTrimmedAndTheChoiceIsLogged) {
  game.Write("Resources/ch.txt", "  Taptap\r\n");
  // The player must exist before Init, which reads the resource from this player's game folder.
  engine::Player player({.gameDir = game.Str(), .dataDir = ""});
  AppSetting::Init();
  EXPECT_EQ(AppSetting::channel->name, "Taptap");
  // Taptap is a production channel, hence the check is on; the development case below expects it
  // off.
  EXPECT_TRUE(AppSetting::IsVersionCheck);
  EXPECT_EQ(AppSetting::HTTPServerURL(), GameConfig::SERVER_URL_TAPTAP);
  EXPECT_EQ(AppSetting::HTTPLoginURL, GameConfig::SERVER_URL_TAPTAP + "Orv_Game_Data_Server");
  const auto lines = log.Lines(engine::LogType::Info);
  ASSERT_EQ(lines.size(), 1u);
  // The time varies, so only its shape is matched: date, time and three digits of milliseconds.
  // regex_match must cover the whole line, which also fixes the four spaces between name, source
  // and mode.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]: )"
                                                    R"(Channel info:    Taptap    TAPTAP    PRODUCTION)")))
      << lines[0];
}

// The first text starts with the UTF-8 byte-order mark. The second has an ideographic space in
// front and a no-break space and a line separator behind, each several bytes long in UTF-8, so
// trimming ASCII blanks byte by byte would leave them.
TEST_F(ChannelSelectionTest, ChResourceIsReadAsTheManagedTextAssetReadsIt) {
  // A byte-order mark from an editor, Unicode spaces from a copied name.
  for (const char* text : {"\xEF\xBB\xBFTaptap\r\n", "\u3000Taptap\u00a0\u2028"}) {
    // Each pass has its own folder and player, so it cannot read the text of the pass before.
    quarle::testing::TempDir g;
    g.Write("Resources/ch.txt", text);
    engine::Player player({.gameDir = g.Str(), .dataDir = ""});
    AppSetting::Init();
    EXPECT_EQ(AppSetting::channel->name, "Taptap");
    // TearDown runs only after the whole loop. Without this reset the second pass could succeed on
    // the channel chosen by the first.
    AppSetting::ResetForTests();
  }
}

TEST_F(ChannelSelectionTest, DevelopmentChannelsSkipTheVersionCheck) {
  game.Write("Resources/ch.txt", "TaptapTest001");
  engine::Player player({.gameDir = game.Str(), .dataDir = ""});
  AppSetting::Init();
  EXPECT_FALSE(AppSetting::IsVersionCheck);
  EXPECT_EQ(AppSetting::HTTPServerURL(), GameConfig::SERVER_URL_TEST_001);
}

// A missing file is reported as the name UNKNOWN, while an empty file is reported as an empty
// name. Names are case-sensitive, so "taptap" does not find "Taptap".
TEST_F(ChannelSelectionTest, MissingOrUnknownNamesFailWithTheName) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {nullptr, "Specified channel name not found: UNKNOWN"},
      {"taptap", "Specified channel name not found: taptap"},
      {"", "Specified channel name not found: "},
  };
  for (const auto& [text, message] : cases) {
    quarle::testing::TempDir g;
    // A null text means that no file is written, which differs from writing an empty one.
    if (text) g.Write("Resources/ch.txt", text);
    engine::Player player({.gameDir = g.Str(), .dataDir = ""});
    // Written as try and catch because the message matters as well as the type.
    try {
      AppSetting::Init();
      ADD_FAILURE() << "no error for " << (text ? text : "(missing)");
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

}  // namespace
}  // namespace quarle
