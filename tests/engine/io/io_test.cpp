/*
 * Runs the file, preference and resource classes against real temporary folders and checks what is
 * on disk as well as what the calls return. Preferences and resources take their folders from the
 * options of a live Player, so those tests create one before the first access. Preferences also
 * keep state between players, which is why Reload separates the simulated runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/player.h"
#include "engine/core/transform.h"
#include "engine/io/file_io.h"
#include "engine/io/player_prefs.h"
#include "engine/io/resources.h"
#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

using quarle::testing::ReadFile;
using quarle::testing::TempDir;

TEST(FileIOTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  TempDir dir;
  const auto path = dir.Path() / "sub" / "v";
  // The folder "sub" does not exist yet, so the write has to create it.
  FileIO::WriteAtomic(path, std::string("1.0.0"));
  // The second text is shorter than the first: overwriting in place without cutting the file would
  // leave "2.0.0".
  FileIO::WriteAtomic(path, std::string("2.0"));
  EXPECT_EQ(ReadFile(path), "2.0");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path.parent_path())) ++entries;
  // A temporary file left beside the target would count as a second entry.
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(FileIO::ReadText(dir.Path() / "missing").has_value());
}

TEST(FileIOTest, WriteIntoAFolderThatCannotBeCreatedThrowsWithThePath) {
  TempDir dir;
  dir.Write("file", "x");
  try {
    // "file" is a regular file, so no folder can be made under that name, and its content must
    // survive the attempt.
    FileIO::WriteAtomic(dir.Path() / "file" / "child", std::string("y"));
    FAIL() << "expected an error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("file"), std::string::npos);
  }
  EXPECT_EQ(ReadFile(dir.Path() / "file"), "x");
}

TEST(PlayerPrefsTest, ValuesSurviveANewRunAndDamagedFilesStartEmpty) {
  TempDir data;
  {
    Player player({.gameDir = "", .dataDir = data.Str()});
    PlayerPrefs::SetInt("ELangType", 3);
    PlayerPrefs::SetString("name", "玩家");
  }
  // Makes the next player take the values from the data folder instead of from memory.
  PlayerPrefs::Reload();
  {
    Player player({.gameDir = "", .dataDir = data.Str()});
    EXPECT_EQ(PlayerPrefs::GetInt("ELangType"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "玩家");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("name", 5), 5) << "a text value is not an integer";
  }
  PlayerPrefs::Reload();
  data.Write("PlayerPrefs.json", "{not json");
  {
    Player player({.gameDir = "", .dataDir = data.Str()});
    EXPECT_FALSE(PlayerPrefs::HasKey("ELangType"));
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "PlayerPrefs.json.damaged")) << "kept for inspection";
  }
  // The preferences outlive the player, so they are reset here to keep this test's state out of
  // later ones.
  PlayerPrefs::Reload();
}

TEST(ResourcesTest, TextsAndTemplatesByPathStayInsideTheFolder) {
  TempDir game;
  game.Write("Resources/ch.txt", "Taptap\n");
  game.Write("Resources/VersionCheck/VerCheckLang.json", "{\"a\":1}");
  game.Write("Resources/VersionCheck/VersionCheckUI.json",
             R"({"name":"VersionCheckUI","children":[{"name":"Bar"}]})");
  game.Write("secret.txt", "outside");
  Player player({.gameDir = game.Str(), .dataDir = ""});
  EXPECT_EQ(Resources::LoadText("ch"), "Taptap\n");
  EXPECT_EQ(Resources::LoadText("VersionCheck/VerCheckLang"), "{\"a\":1}");
  EXPECT_FALSE(Resources::LoadText("missing").has_value());
  // With its extension added this path would reach secret.txt, which exists, so the empty result
  // comes from the folder rule and not from a missing file.
  EXPECT_FALSE(Resources::LoadText("../secret").has_value());
  GameObject* ui = Resources::Instantiate("VersionCheck/VersionCheckUI");
  ASSERT_NE(ui, nullptr);
  EXPECT_NE(ui->transform()->Find("Bar"), nullptr);
  EXPECT_EQ(Resources::Instantiate("nope"), nullptr);
}

}  // namespace
}  // namespace quarle::engine
