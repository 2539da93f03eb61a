// The version check texts: the language chosen from the stored setting or the system, the
// table's columns against the built-in defaults, line feeds, and tables that cannot be
// trusted. Each case runs a player on a game folder of its own.

#include "update/ver_check_lang.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/io/player_prefs.h"
#include "tests/update/screen_fixture.h"

namespace quarle::testing {
namespace {

using Lang = VerCheckLang::EVLangType;

// Two rows: "Confirm" with every column, "Cancel" with only some.
constexpr const char* kTable = R"([
  {"id": "Confirm", "zh_cn": "确认", "zh_tw": "確認", "en": "OK", "ja": "はい", "ko": "네"},
  {"id": "Cancel", "zh_cn": "返回", "en": null}
])";

// Each test writes a table into its own game folder, starts a player on it and asks for texts. The
// table and the language are settled at the first text and then kept for the process, so a test
// that goes through several cases calls ResetForTests() before each Start() and StopPlayer() after
// it.
class VerCheckLangTest : public ScreenTest {
 protected:
  // A player on a game folder whose table is `table` (none when absent), with the system
  // language `system` and, when given, a stored "ELangType".
  void Start(std::optional<std::string> table, const std::string& system = "ChineseSimplified",
             std::optional<int> stored = std::nullopt) {
    // The table is written before the player starts on the folder. The system language and the
    // stored setting can follow the start, because the language is chosen only when the first text
    // is asked for.
    if (table) game.Write("Resources/VersionCheck/VerCheckLang.json", *table);
    StartPlayer(game.Path(), false);
    player->device().systemLanguage = system;
    // With no stored value the key is deleted, not left alone, so a number set by an earlier case
    // cannot decide this one.
    if (stored)
      engine::PlayerPrefs::SetInt("ELangType", *stored);
    else
      engine::PlayerPrefs::DeleteKey("ELangType");
  }

  TempDir game;
};

TEST_F(VerCheckLangTest, TheStoredLanguageWinsAndWithoutOneTheSystemsChineseVariantIsChosen) {
  struct Case {
    std::optional<int> stored;
    const char* system;
    Lang lang;
    const char* confirm;
  };
  // A stored -1 counts as no choice, so ChineseTraditional still gives ZH_TW, while a stored 0 is
  // a real choice and gives ZH_CN on the same system. Without a choice, languages other than
  // Chinese fall back to ZH_CN. A number outside the known languages, 7, is kept as it is, and a
  // row found in the table then answers with an empty text.
  const Case cases[] = {
      {std::nullopt, "ChineseTraditional", Lang::ZH_TW, "確認"},
      {std::nullopt, "ChineseSimplified", Lang::ZH_CN, "确认"},
      {std::nullopt, "Chinese", Lang::ZH_CN, "确认"},
      {std::nullopt, "English", Lang::ZH_CN, "确认"},
      {std::nullopt, "Japanese", Lang::ZH_CN, "确认"},
      {-1, "ChineseTraditional", Lang::ZH_TW, "確認"},
      {0, "ChineseTraditional", Lang::ZH_CN, "确认"},
      {2, "ChineseTraditional", Lang::EN, "OK"},
      {3, "English", Lang::JA, "はい"},
      {4, "English", Lang::KO, "네"},
      {7, "English", static_cast<Lang>(7), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + ", stored " + (c.stored ? std::to_string(*c.stored) : "none"));
    // Without this the second case would still answer in the language of the first.
    VerCheckLang::ResetForTests();
    Start(kTable, c.system, c.stored);
    EXPECT_EQ(VerCheckLang::Confirm(), c.confirm);
    EXPECT_EQ(VerCheckLang::LangType(), c.lang);
    // "InitRes" has no row in kTable, so the default comes back whatever the language, even for
    // the unknown 7, where "Confirm" is empty.
    EXPECT_EQ(VerCheckLang::InitRes(), "初始化资源") << "a key missing from the table keeps its default";
    StopPlayer();
  }
}

TEST_F(VerCheckLangTest, ARowWithoutTheLanguagesColumnAnswersTheDefault) {
  // Number 0 finds zh_cn and gives its text. Numbers 1 and 4 find no column and 2 finds a null,
  // which counts as missing, so all three give the built-in default. Number 9 is no known language
  // and gives an empty text, not the default.
  struct Case {
    int stored;
    const char* cancel;
  };
  // "Cancel" carries zh_cn, en as null, and no zh_tw, ja or ko.
  const Case cases[] = {{0, "返回"}, {1, "取消"}, {2, "取消"}, {4, "取消"}, {9, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("ELangType " + std::to_string(c.stored));
    VerCheckLang::ResetForTests();
    Start(kTable, "English", c.stored);
    EXPECT_EQ(VerCheckLang::Cancel(), c.cancel);
    StopPlayer();
  }
}

TEST_F(VerCheckLangTest, BackslashNInATableTextBecomesALineFeedButADefaultIsReturnedUnchanged) {
  // In a raw string both backslashes reach the JSON parser, which turns them into one. The loaded
  // text thus holds a backslash followed by the letter n, and it is the table's own conversion
  // that makes the line feed.
  Start(R"([{"id": "Version_Update", "zh_cn": "更新 {0}/{1}\\n速度:{2}/秒\\n\\n"},
            {"id": "Slash", "zh_cn": "a\\\\nb"}])");
  EXPECT_EQ(VerCheckLang::Version_Update(), "更新 {0}/{1}\n速度:{2}/秒\n\n");
  // The four backslashes become two after parsing. Only the second forms a pair with the n, so the
  // result is a, one backslash, a line feed and b.
  EXPECT_EQ(VerCheckLang::GetLang("Slash", ""), "a\\\nb") << "each backslash-n pair, once";
  // The default here holds a backslash and an n as two characters, and they come back untouched
  // because the conversion applies to table texts only.
  EXPECT_EQ(VerCheckLang::GetLang("Missing", "x\\ny"), "x\\ny");
  EXPECT_EQ(VerCheckLang::Version_Update_Error(), "下载文件失败，可能网络情况不佳,正在重新下载！！！\n{0}");
}

TEST_F(VerCheckLangTest, ATableThatCannotBeReadIsLoggedAndEveryTextKeepsItsDefault) {
  // This is well-formed JSON, 100,000 arrays one inside the other, so it is refused for its depth
  // and shape and not for a syntax error.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Most of these tables carry a usable "OK" for Confirm ahead of or beside the bad part. With
  // English stored, a loader that kept the rows read so far would answer "OK" instead of the
  // default.
  const std::vector<std::pair<const char*, std::string>> tables = {
      {"not JSON", "[{\"id\": \"Confirm\", "},
      {"an object", R"({"id": "Confirm", "en": "OK"})"},
      {"a row that is no object", R"([{"id": "Confirm", "en": "OK"}, 5])"},
      {"a row without id", R"([{"id": "Confirm", "en": "OK"}, {"en": "Cancel"}])"},
      {"a column that is no text", R"([{"id": "Confirm", "en": ["OK"]}])"},
      {"an id twice", R"([{"id": "Confirm", "en": "OK"}, {"id": "Confirm", "en": "Yes"}])"},
      {"deep nesting", deep},
  };
  for (const auto& [what, table] : tables) {
    SCOPED_TRACE(what);
    VerCheckLang::ResetForTests();
    // The log outlives a single case, and the count of exactly one error below must belong to this
    // table alone.
    log.Clear();
    Start(table, "English", 2);
    EXPECT_EQ(VerCheckLang::Confirm(), "确定");
    EXPECT_TRUE(VerCheckLang::dicVerLang().empty()) << "no half-read table";
    EXPECT_EQ(VerCheckLang::LangType(), Lang::EN) << "the language is still chosen";
    const auto errors = log.Lines(engine::LogType::Error);
    // Stops the test before errors[0] is read from an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("VersionCheck/VerCheckLang"), std::string::npos) << errors[0];
    StopPlayer();
  }
}

TEST_F(VerCheckLangTest, WithoutATableEveryTextIsItsDefaultAndNothingIsLogged) {
  Start(std::nullopt, "ChineseTraditional");
  EXPECT_EQ(VerCheckLang::Confirm(), "确定");
  EXPECT_EQ(VerCheckLang::ConfigInit_Error(), "初始化配置文件失败,可能文件已损坏,请重新安装应用!");
  EXPECT_TRUE(VerCheckLang::dicVerLang().empty());
  EXPECT_EQ(VerCheckLang::LangType(), Lang::ZH_TW);
  EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(VerCheckLangTest, TheLanguageIsFixedByTheFirstTextOfTheProcess) {
  Start(kTable, "English", 2);
  EXPECT_EQ(VerCheckLang::Confirm(), "OK");
  // The table does have a Korean "Confirm", so an answer of "OK" shows that the setting was not
  // read again, not that a column was missing.
  engine::PlayerPrefs::SetInt("ELangType", 4);
  EXPECT_EQ(VerCheckLang::Confirm(), "OK") << "a new language takes effect at the next start";
}

// Every text property with the key it must ask for (three differ from the property names).
const std::vector<std::pair<const char*, std::function<std::string()>>>& Texts() {
  // The list is built once and returned by reference, so its order is the same at each call. The
  // last test relies on that when it matches texts by index.
  static const std::vector<std::pair<const char*, std::function<std::string()>>> texts = {
      {"InitRes", VerCheckLang::InitRes},
      {"CheckResInfo", VerCheckLang::CheckResInfo},
      {"Confirm", VerCheckLang::Confirm},
      {"Cancel", VerCheckLang::Cancel},
      {"ErrorTitle", VerCheckLang::ErrorTitle},
      {"Request_Version_Error", VerCheckLang::Request_Version_Error},
      {"Version_Platform_Error", VerCheckLang::Version_Platform_Error},
      {"Version_Low", VerCheckLang::Version_Low},
      {"Version_Download", VerCheckLang::Version_Download},
      {"Version_Update_Download", VerCheckLang::Version_Update_Download},
      {"Version_Download_Complate", VerCheckLang::Version_Download_Complete},
      {"Version_Update", VerCheckLang::Version_Update},
      {"Version_Update_Complate", VerCheckLang::Version_Update_Complate},
      {"Version_Update_Confirm_Title", VerCheckLang::Version_Update_Confirm_Title},
      {"Version_Update_Confirm_Content", VerCheckLang::Version_Update_Confirm_Content},
      {"Config_Init", VerCheckLang::ConfigInit},
      {"Config_Error", VerCheckLang::ConfigInit_Error},
      {"Version_Update_Error", VerCheckLang::Version_Update_Error},
      {"Version_Update_SaveError", VerCheckLang::Version_Update_SaveError},
      {"Version_Update_MD5Error", VerCheckLang::Version_Update_MD5Error},
  };
  return texts;
}

TEST_F(VerCheckLangTest, EveryTextAsksForItsOwnKey) {
  nlohmann::json table = nlohmann::json::array();
  // Each row's text contains its own key, so a property that asks for a neighbour's key returns a
  // visibly different string.
  for (const auto& [key, text] : Texts()) table.push_back({{"id", key}, {"ja", std::string("ja:") + key}});
  Start(table.dump(), "English", 3);
  for (const auto& [key, text] : Texts()) EXPECT_EQ(text(), std::string("ja:") + key);
}

TEST_F(VerCheckLangTest, TheSampleTableTranslatesEveryTextAndItsSimplifiedChineseIsTheDefault) {
  Start(std::nullopt);
  // The defaults are collected first, from a player without a table, since they can no longer be
  // seen once the sample table supplies the texts.
  std::vector<std::string> defaults;
  for (const auto& [key, text] : Texts()) defaults.push_back(text());
  StopPlayer();

  const auto sample =
      nlohmann::json::parse(ReadFile(SourceDir() / "samples/demo/Resources/VersionCheck/VerCheckLang.json"));
  std::set<std::string> ids;
  for (const auto& row : sample) {
    ids.insert(row.at("id").get<std::string>());
    // A missing column reads as an empty string, so both a missing and an empty translation fail
    // here.
    for (const char* column : {"zh_cn", "zh_tw", "en", "ja", "ko"})
      EXPECT_FALSE(row.value(column, std::string()).empty()) << row.at("id") << " has no " << column;
  }
  std::set<std::string> keys;
  for (const auto& [key, text] : Texts()) keys.insert(key);
  // Equal sets check both directions: a text without a row fails, and so does a row whose id no
  // property asks for.
  EXPECT_EQ(ids, keys);

  // The first half has already fixed the language and an empty table, so both are dropped before
  // the sample table can be seen.
  VerCheckLang::ResetForTests();
  StartPlayer(SourceDir() / "samples/demo", false);
  // Set before the first text is asked for, as a later change would have no effect. Number 0
  // selects zh_cn, the column that has to equal the defaults.
  engine::PlayerPrefs::SetInt("ELangType", 0);
  for (std::size_t i = 0; i < Texts().size(); ++i)
    EXPECT_EQ(Texts()[i].second(), defaults[i]) << Texts()[i].first;
  EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace quarle::testing
