// The version server's reply mapped onto VersionInfo (exact keys, defaults, null, wrong
// types, text that is not JSON, hostile nesting), the resource host URL it names, the
// version request URL, the application version order and the size texts of the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/engine_log.h"
#include "shell/app_setting.h"
#include "tests/update/update_fixture.h"
#include "update/version_check_mgr.h"
#include "update/version_info.h"

namespace quarle {
namespace {

TEST(VersionReplyTest, MapsEveryMemberByItsExactName) {
  // Each value differs from the member's default, so a key that was not mapped cannot go
  // unnoticed.
  const std::optional<VersionInfo> info = VersionInfo::FromJson(R"({
      "Platform": "Android", "AppVersion": "1.0.4", "ResVersion": 12, "IsForcedUpdate": true,
      "IsAPPDownLoad": true, "ApkState": -2, "ResURL": "https://cdn.example/res", "AppDownloadURL": "https://x/app.apk",
      "ServState": 3, "LoginUrl": "https://login.example/"})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Platform, "Android");
  EXPECT_EQ(info->AppVersion, "1.0.4");
  EXPECT_EQ(info->ResVersion, 12);
  EXPECT_TRUE(info->IsForcedUpdate);
  EXPECT_TRUE(info->IsAPPDownLoad);
  EXPECT_EQ(info->ApkState, -2);
  EXPECT_EQ(info->ResURL, "https://cdn.example/res");
  EXPECT_EQ(info->AppDownloadURL, "https://x/app.apk");
  EXPECT_EQ(info->ServState, 3);
  EXPECT_EQ(info->LoginUrl, "https://login.example/");
}

TEST(VersionReplyTest, SkipsUnknownAndMiscasedKeysAndLeavesAbsentOnesAtTheirDefaults) {
  const std::optional<VersionInfo> info = VersionInfo::FromJson(
      R"({"resversion": 9, "ResUrl": "http://wrong/", "Extra": {"deep": [1, 2]}, "ResVersion": 4, "ResURL": null})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ResVersion, 4);
  EXPECT_FALSE(info->ResURL) << "a null member is absent, and ResUrl is no ResURL";
  EXPECT_FALSE(info->Platform);
  EXPECT_FALSE(info->AppVersion);
  EXPECT_FALSE(info->AppDownloadURL);
  EXPECT_FALSE(info->LoginUrl);
  EXPECT_FALSE(info->IsForcedUpdate);
  EXPECT_FALSE(info->IsAPPDownLoad);
  EXPECT_EQ(info->ApkState, 0);
  EXPECT_EQ(info->ServState, 0);

  // An object without members is still a record, with every member at its default; only a JSON
  // null gives none.
  const std::optional<VersionInfo> empty = VersionInfo::FromJson("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->ResVersion, 0);
  EXPECT_FALSE(empty->ResURL);
  // An empty text is a value, not an absent one.
  EXPECT_EQ(VersionInfo::FromJson(R"({"AppVersion": ""})")->AppVersion, "");
}

TEST(VersionReplyTest, NullGivesNoRecord) {
  // No record is a result of its own, not a refusal: nothing is thrown, so callers have to test
  // the optional before using it.
  EXPECT_FALSE(VersionInfo::FromJson("null"));
  EXPECT_FALSE(VersionInfo::FromJson("  null \n"));
}

TEST(VersionReplyTest, RefusesRepliesThatAreNotAReplyObject) {
  // Twenty arrays under an unknown key. The value is skipped, but its depth counts all the same,
  // while the shallow "Extra" of the earlier test passes.
  const std::string deep = std::string(20, '[') + std::string(20, ']');
  // Has to be turned away by counting levels: a parser that recurses once per bracket would run
  // out of stack before it could report anything.
  const std::string hostile = std::string(200000, '[') + std::string(200000, ']');
  // `message` is the part of the error that tells the kinds of refusal apart: text that does not
  // parse, a value that is no object, a member of the wrong type or range (named in quotes), or
  // too much depth. On the wrapping rows: 18446744073709551615 is 2^64 - 1, which turns into -1
  // when read as a signed 64-bit number. That would fit 32 bits, so the range must be checked
  // before such a conversion.
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"the refusal text", "error", "not JSON"},
      {"an empty reply", "", "not JSON"},
      {"an HTML page", "<html><body>502 Bad Gateway</body></html>", "not JSON"},
      {"a cut-off object", R"({"ResVersion": 5, "ResURL": "http://h/)", "not JSON"},
      {"an array where an object belongs", R"([{"ResVersion": 5}])", "not a JSON object"},
      {"a number", "5", "not a JSON object"},
      {"a version given as text", R"({"ResVersion": "5"})", "\"ResVersion\""},
      {"a version with a fraction", R"({"ResVersion": 5.5})", "\"ResVersion\""},
      {"a version beyond 32 bits", R"({"ResVersion": 2147483648})", "\"ResVersion\""},
      {"a version that wraps to -1 in 64 bits", R"({"ResVersion": 18446744073709551615})", "\"ResVersion\""},
      {"a state that wraps to -5 in 64 bits", R"({"ServState": 18446744073709551611})", "\"ServState\""},
      {"a flag given as a number", R"({"IsForcedUpdate": 1})", "\"IsForcedUpdate\""},
      {"a URL given as a number", R"({"ResURL": 7})", "\"ResURL\""},
      {"a URL given as an object", R"({"ResURL": {"url": "http://h/"}})", "\"ResURL\""},
      {"nesting deeper than a reply has", R"({"Extra": )" + deep + "}", "nested too deeply"},
      {"nesting meant to exhaust the parser", hostile, "nested too deeply"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only std::runtime_error counts as a refusal. An exception of an unrelated type passes this
    // handler and fails the test.
    try {
      VersionInfo::FromJson(c.text);
      // Unlike FAIL, this does not return from the test, so the remaining rows are still tried.
      ADD_FAILURE() << "mapped a reply that should be refused";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // The extremes of 32 bits are numbers like any other.
  EXPECT_EQ(VersionInfo::FromJson(R"({"ResVersion": -2147483648})")->ResVersion, INT32_MIN);
  // The last value that is accepted; 2147483648, one more, is refused for ResVersion in the table
  // above.
  EXPECT_EQ(VersionInfo::FromJson(R"({"ServState": 2147483647})")->ServState, INT32_MAX);
}

TEST(VersionReplyTest, ThePackageCheckReadsAnArrayOfReplies) {
  const std::vector<VersionInfo> list = VersionInfo::ListFromJson(
      R"([{"Platform": "iOS", "ResVersion": 3}, null, {"Platform": "ANDROID", "ResVersion": 8}])");
  // The null entry is left out rather than kept as an empty record, so the third element of the
  // array is list[1].
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Platform, "iOS");
  // The platform keeps the server's spelling; whoever compares it has to deal with "ANDROID" and
  // "Android".
  EXPECT_EQ(list[1].Platform, "ANDROID");
  EXPECT_EQ(list[1].ResVersion, 8);
  EXPECT_TRUE(VersionInfo::ListFromJson("null").empty());
  EXPECT_TRUE(VersionInfo::ListFromJson("[]").empty());
  // A single reply is not taken for a list of one.
  EXPECT_THROW(VersionInfo::ListFromJson(R"({"Platform": "Android"})"), std::runtime_error);
  // Unlike a null entry, a malformed one is not skipped: it refuses the whole list.
  EXPECT_THROW(VersionInfo::ListFromJson(R"([{"ResVersion": "8"}])"), std::runtime_error);
  EXPECT_THROW(VersionInfo::ListFromJson("error"), std::runtime_error);
}

TEST(VersionReplyTest, ResUrlEndsInExactlyOneSlash) {
  const struct {
    std::optional<std::string> given;
    std::optional<std::string> normal;
  } cases[] = {
      {"http://h/res", "http://h/res/"},     {"http://h/res/", "http://h/res/"},
      {"http://h/res//", "http://h/res/"},   {"http://h/res///", "http://h/res/"},
      {"http://h//res//", "http://h//res/"}, {"", "/"},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    VersionInfo info;
    info.ResURL = c.given;
    info.NormaliseResURL();
    EXPECT_EQ(info.ResURL, c.normal) << c.given.value_or("(absent)");
  }
}

TEST(VersionReplyTest, SizeTextsHaveTwoDecimalsInKOrM) {
  // M begins above 1048576 bytes, not at it: exactly that size is 1048576 / 1024 = "1024.00K", and
  // one byte more is "1.00M". There is no larger unit, so 1073741824 bytes read "1024.00M".
  const struct {
    std::uint64_t size;
    const char* text;
  } cases[] = {
      {0, "0.00K"},       {512, "0.50K"},        {1024, "1.00K"},
      {1536, "1.50K"},    {1048576, "1024.00K"}, {1048577, "1.00M"},
      {2621440, "2.50M"}, {10485760, "10.00M"},  {1073741824, "1024.00M"},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionCheckMgr::getSizeString(c.size), c.text) << c.size;
}

TEST(VersionReplyTest, AnApplicationIsOlderWhenItsVersionSortsBeforeTheServersAsText) {
  const struct {
    const char* installed;
    std::optional<std::string> remote;
    bool older;
  } cases[] = {
      {"1.0.3", "1.0.3", false},      {"1.0.3", "1.0.4", true},   {"1.0.4", "1.0.3", false},
      {"1.0.10", "1.0.9", true},      {"1.0.9", "1.0.10", false}, {"1.0.3", "1.0.3.1", true},
      {"1.0.3", std::nullopt, false}, {"1.0.3", "", false},       {"2.0", "10.0", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VersionCheckMgr::IsOlderApp(c.installed, c.remote), c.older)
        << c.installed << " against " << c.remote.value_or("(absent)");
}

// The request URL draws on the settings of a started player and on the log, so it needs the
// fixture; the tests above call functions that work on their arguments alone.
class VersionUrlTest : public testing::UpdateTest {};

TEST_F(VersionUrlTest, TheRequestUrlIsTheUnescapedConcatenationAndIsLogged) {
  // The space is there to show whether the version gets escaped. The file is written before the
  // player starts, so that the start finds this version in it.
  WriteAppJson("1.0.3 beta");
  StartPlayer();
  // The address is given to the channel before SetHttpServer is called, and the URL below has to
  // begin with it. Its closing slash is the only separator before "VersionServer".
  AppSetting::channel->SetServerUrl("http://versions.example:8090/");
  AppSetting::SetHttpServer();
  // The two literals join into one string, with the space of "1.0.3 beta" kept as it is, neither
  // "%20" nor "+".
  const std::string expected =
      "http://versions.example:8090/VersionServer/Version?v=1.0.3 "
      "beta&pf=Android&channel=Test001&deviceId=update-test-7";
  EXPECT_EQ(VersionCheckMgr::GetVersionUrl(), expected);
  // Exactly one line for the one call above, so starting the player must not have logged this URL
  // already.
  EXPECT_EQ(log.Count("VersionUrl: " + expected), 1);
}

}  // namespace
}  // namespace quarle
