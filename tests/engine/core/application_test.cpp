/*
 * Starts a Player over a temporary game folder or with default options, then looks at it through
 * the static Application and Screen calls. Those calls take no player, so their answers follow
 * from the one constructed just before. One test checks that the device's facts are read, another
 * that a bad app.json stops construction, and the last that requests made through the static calls
 * arrive at the player's hooks.
 */
#include "engine/core/application.h"

#include <gtest/gtest.h>

#include "engine/core/player.h"
#include "engine/core/time.h"
#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

TEST(ApplicationTest, DeviceFactsComeFromTheGameFoldersAppJson) {
  quarle::testing::TempDir game;
  game.Write("app.json", R"({"version":"2.3.4","device":{"apiLevel":26,"screen":[720,1280],
      "cutouts":[[300,1200,120,80]],"systemLanguage":"Japanese","network":"carrier"}})");
  // app.json has to be written before this line: the facts are checked straight after
  // construction, with no frame run in between.
  Player player({.gameDir = game.Str(), .dataDir = "/data/x"});
  EXPECT_EQ(Application::version(), "2.3.4");
  EXPECT_EQ(Application::systemLanguage(), "Japanese");
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Application::persistentDataPath(), "/data/x");
  EXPECT_EQ(Application::streamingAssetsPath(), "file://" + game.Str() + "/StreamingAssets");
  EXPECT_FALSE(Application::isEditor());
  EXPECT_EQ(Screen::width(), 720);
  ASSERT_EQ(Screen::cutouts().size(), 1u);
  EXPECT_EQ(Screen::cutouts()[0], (Rect{300, 1200, 120, 80}));
}

TEST(ApplicationTest, ABrokenAppJsonIsAnErrorNamingTheFile) {
  struct Case {
    const char* appJson;
    const char* reason;  // a fragment of the error besides the file's name
  };
  const Case cases[] = {
      {R"({"version": )", "parse error"},
      // Read as wifi, a kind the device does not know would hide the mobile-data prompt.
      {R"({"device":{"network":"4g"}})", R"(is "wifi", "carrier" or "none", not "4g")"},
      {R"({"device":{"network":"Wifi"}})", R"(not "Wifi")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appJson);
    quarle::testing::TempDir game;
    game.Write("app.json", c.appJson);
    try {
      // The constructor itself has to throw, so it stands inside the try; reaching the next line
      // already means failure.
      Player player({.gameDir = game.Str(), .dataDir = ""});
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("app.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(Player::Current(), nullptr) << "a player that failed to start is not current";
  }
}

TEST(ApplicationTest, OpenUrlAndQuitReachTheHooksAndQuitEndsTheRun) {
  Player player;
  std::vector<std::string> opened;
  int quits = 0;
  player.onOpenURL = [&](const std::string& url) { opened.push_back(url); };
  player.onQuit = [&] { ++quits; };
  Application::OpenURL("https://example.org/update");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/update"});
  EXPECT_EQ(player.openedUrls(), opened);
  // Asked for between frames: no frame runs, and the quit is still delivered once.
  Application::Quit();
  EXPECT_EQ(player.Run(200, std::nullopt, 50), 0);
  EXPECT_EQ(quits, 1);
  // The quit request stays in force after it was delivered: a second Run also returns 0 and must
  // not call onQuit again.
  EXPECT_EQ(player.Run(200, std::nullopt, 50), 0);
  EXPECT_EQ(quits, 1);
  Screen::SetSleepTimeout(-1);
  EXPECT_EQ(player.sleepTimeout, -1);
}

}  // namespace
}  // namespace quarle::engine
