// Bundle requests by URL against a real HTTP server on 127.0.0.1 in this process, and by
// file:// URL: outcomes, the bundle cache by content hash, and the failures a caller sees.

#include <gtest/gtest.h>

#include <optional>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/asset_bundle_web_request.h"
#include "engine/crypto/md5.h"
#include "engine/log/engine_log.h"
#include "tests/engine/bundle/bundle_test_support.h"
#include "tests/support/file_host.h"

namespace quarle::engine::testing {
namespace {

namespace fs = std::filesystem;

// Serves /<name> from a table of bodies and counts the requests per path.
using BundleHost = quarle::testing::FileHost;

// The tests put a small bundle on an in-process host or on disk, drive a request to its end with
// Finished, then check the result, the error text, the cache file and the number of requests the
// host saw. Screen builds the bundle anew on each call, and the tests compare size, text and hash
// taken from separate calls, so the same input must give the same bytes. A loaded bundle blocks a
// second load of the same bundle until it is unloaded, so the order of requests and Unload calls
// matters throughout.
std::vector<std::uint8_t> Screen() {
  return MakeBundle("ui/login/loginui.template.brund3d",
                    {{"LoginUI", AssetType::GameObject, Bytes(R"({"name":"LoginUI","rect":{}})")}});
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The hash covers the whole bundle file as served, so a test can work out beforehand the key under
// which a request stores the download.
std::string HashOf(const std::vector<std::uint8_t>& bytes) { return Md5::ToHex(Md5::Of(bytes)); }

// Uses EXPECT because ASSERT needs a function returning void. If PumpUntil gives up, the
// unfinished request is still returned and the caller's own checks run on it.
std::shared_ptr<AssetBundleWebRequest> Finished(std::shared_ptr<AssetBundleWebRequest> request) {
  request->Send();
  EXPECT_TRUE(PumpUntil([&] { return request->isDone(); }));
  return request;
}

class WebRequestTest : public ::testing::Test {
 protected:
  // Silencing the console does not silence LogCapture: the hash mismatch test still finds its log
  // line.
  void SetUp() override { EngineLog::SetConsole(false); }
  // Runs even when an ASSERT has ended the test early. A bundle left loaded would make the next
  // test that requests Screen fail as "already loaded".
  void TearDown() override {
    for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) bundle->Unload(true);
  }
  // The folder is named after the last segment of the URL path only, so "ui/login/" does not
  // appear. The hash is a folder of its own below it, which keeps two contents of one file name
  // apart.
  fs::path CachePath(const std::string& hash) const {
    return players.data().Path() / "BundleCache" / "loginui.template.brund3d" / hash / "__data";
  }
  // Each test gets a fresh fixture, so request counts start at zero. Members are destroyed in
  // reverse order: the host goes before the player folders.
  PlayerFixture players;
  BundleHost host;
};

TEST_F(WebRequestTest, HttpAndFileUrlsLoadTheBundle) {
  host.Put("/ui/login/loginui.template.brund3d", Screen());
  auto http = Finished(AssetBundleWebRequest::Get(host.Url("/ui/login/loginui.template.brund3d")));
  EXPECT_EQ(http->result(), WebRequestResult::Success) << http->error();
  EXPECT_EQ(http->responseCode(), 200);
  EXPECT_EQ(http->downloadedBytes(), Screen().size());
  EXPECT_FALSE(http->fromCache());
  ASSERT_NE(http->assetBundle(), nullptr);
  EXPECT_NE(http->assetBundle()->LoadAsset<GameObjectTemplate>("LoginUI"), nullptr);
  // Needed before the file request below, which loads the same bundle again.
  http->assetBundle()->Unload(true);

  const auto path =
      players.game().Write("StreamingAssets/Android/ui/login/loginui.template.brund3d", Text(Screen()));
  // Passes a hash on purpose: with one, an HTTP download would be cached, so the missing
  // BundleCache folder below says something about file URLs. The HTTP request above had no hash
  // and wrote nothing there either.
  auto file = Finished(AssetBundleWebRequest::Get("file://" + path.string(), HashOf(Screen())));
  EXPECT_EQ(file->result(), WebRequestResult::Success) << file->error();
  ASSERT_NE(file->assetBundle(), nullptr);
  EXPECT_EQ(file->assetBundle()->name(), "ui/login/loginui.template.brund3d");
  // Local files are read where they are, never copied into the cache.
  EXPECT_FALSE(fs::exists(players.data().Path() / "BundleCache"));
}

TEST_F(WebRequestTest, AFileUrlIsReadWhereItPointsInEveryFormAndAnUnreadableOneIsAConnectionError) {
  // Written under a folder whose name needs escaping in a URL.
  const auto path =
      players.game().Write("Streaming Assets/%dir/ui/login/loginui.template.brund3d", Text(Screen()));
  std::string escaped;
  // Works on one source character at a time, so the percent sign of an inserted "%20" is not
  // escaped again. "Streaming Assets/%dir" becomes "Streaming%20Assets/%25dir"; left bare, "%di"
  // would be a broken escape.
  for (char c : path.string())
    escaped += c == ' ' ? std::string("%20") : c == '%' ? std::string("%25") : std::string(1, c);
  // The two forms take different routes: LocalPath turns the first into a path, but returns
  // nothing for the one with a host, which goes through the web request. Both must give the same
  // outcome.
  for (const std::string& url : {"file://" + escaped, "file://localhost" + escaped}) {
    SCOPED_TRACE(url);
    auto request = Finished(AssetBundleWebRequest::Get(url));
    ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
    EXPECT_EQ(request->downloadedBytes(), Screen().size());
    EXPECT_NE(request->assetBundle()->LoadAsset<GameObjectTemplate>("LoginUI"), nullptr);
    request->assetBundle()->Unload(true);
  }
  auto folder = Finished(AssetBundleWebRequest::Get("file://" + path.parent_path().string()));
  EXPECT_EQ(folder->result(), WebRequestResult::ConnectionError) << folder->error();
  // This file can be read, so the transfer succeeds and the failure comes from parsing the bytes,
  // hence a different result kind from the folder above.
  auto junk =
      Finished(AssetBundleWebRequest::Get("file://" + players.game().Write("junk.brund3d", "junk").string()));
  EXPECT_EQ(junk->result(), WebRequestResult::DataProcessingError);
  EXPECT_NE(junk->error().find("is not a valid bundle"), std::string::npos) << junk->error();
}

// LocalPath works on the text alone, so none of these files has to exist and no fixture is used.
// Anything but the plain form yields nullopt rather than an error.
TEST(AssetBundleWebRequestPathTest, OnlyThePlainFileUrlFormIsReadDirectly) {
  struct Case {
    const char* url;
    std::optional<std::string> path;  // none: left to the web request
  };
  // Escapes are decoded once: "my%20game/%25.brund3d" gives "my game/%.brund3d", and the percent
  // sign that comes out is not read as the start of another escape.
  const Case cases[] = {
      {"file:///games/a/ui.brund3d", "/games/a/ui.brund3d"},
      {"file:///games/my%20game/%25.brund3d", "/games/my game/%.brund3d"},
      {"file://localhost/games/a.brund3d", std::nullopt},  // a host
      {"file:///games/a.brund3d?v=2", std::nullopt},
      {"file:///games/a.brund3d#x", std::nullopt},
      {"file:///games/%2", std::nullopt},  // a broken escape
      {"file:///games/%zz", std::nullopt},
      {"file:///games/a%00.brund3d", std::nullopt},  // no file name holds a NUL
      {"FILE:///games/a.brund3d", std::nullopt},
      {"http://host/a.brund3d", std::nullopt},
      {"file://", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetBundleWebRequest::LocalPath(c.url), c.path) << c.url;
}

TEST_F(WebRequestTest, ABundleWithItsHashIsDownloadedOnceAndThenServedFromTheCache) {
  host.Put("/ui/login/loginui.template.brund3d", Screen());
  const std::string url = host.Url("/ui/login/loginui.template.brund3d");
  const std::string hash = HashOf(Screen());

  auto first = Finished(AssetBundleWebRequest::Get(url, hash));
  ASSERT_EQ(first->result(), WebRequestResult::Success) << first->error();
  EXPECT_FALSE(first->fromCache());
  // The entry holds the downloaded bytes unchanged and is already complete when the request
  // reports that it is done.
  EXPECT_EQ(quarle::testing::ReadFile(CachePath(hash)), Text(Screen()));
  // Without this the second request would fail as "already loaded" whatever the cache did.
  first->assetBundle()->Unload(true);

  auto second = Finished(AssetBundleWebRequest::Get(url, hash));
  ASSERT_EQ(second->result(), WebRequestResult::Success) << second->error();
  EXPECT_TRUE(second->fromCache());
  // Still one after both requests, so the cached copy is used without asking the server at all.
  EXPECT_EQ(host.Hits("/ui/login/loginui.template.brund3d"), 1);
  EXPECT_NE(second->assetBundle()->LoadAsset("LoginUI"), nullptr);
}

TEST_F(WebRequestTest, ADownloadThatDoesNotMatchItsHashIsUsedButNotCached) {
  host.Put("/ui/login/loginui.template.brund3d", Screen());
  const std::string url = host.Url("/ui/login/loginui.template.brund3d");
  // Has the length of an MD5 in hex, so it passes as a hash and the request gets as far as
  // comparing it. A malformed one is refused before the download.
  const std::string stale(32, 'a');
  // Must exist before the request runs, since the line is logged while the download is handled.
  LogCapture log;
  auto first = Finished(AssetBundleWebRequest::Get(url, stale));
  ASSERT_EQ(first->result(), WebRequestResult::Success) << first->error();
  EXPECT_TRUE(log.Contains("is not cached: its content hash is " + HashOf(Screen()) + ", not " + stale));
  EXPECT_FALSE(fs::exists(CachePath(stale)));
  first->assetBundle()->Unload(true);
  // Only the host's count matters here. As nothing was cached the first time, the same URL and
  // hash must reach the server again, making two hits.
  Finished(AssetBundleWebRequest::Get(url, stale));
  EXPECT_EQ(host.Hits("/ui/login/loginui.template.brund3d"), 2);
}

TEST_F(WebRequestTest, ADamagedCacheEntryIsReplacedByADownload) {
  host.Put("/ui/login/loginui.template.brund3d", Screen());
  const std::string hash = HashOf(Screen());
  fs::create_directories(CachePath(hash).parent_path());
  // Write takes a path relative to the data folder, so the absolute cache path is converted first.
  // The planted text sits exactly where the request will look for this hash.
  players.data().Write(fs::relative(CachePath(hash), players.data().Path()).string(), "half a bundle");
  auto request = Finished(AssetBundleWebRequest::Get(host.Url("/ui/login/loginui.template.brund3d"), hash));
  ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
  // An entry at the right path is not enough: its content is checked, the bad one is passed over,
  // and the download then overwrites it, as the last check shows.
  EXPECT_FALSE(request->fromCache());
  EXPECT_EQ(host.Hits("/ui/login/loginui.template.brund3d"), 1);
  EXPECT_EQ(quarle::testing::ReadFile(CachePath(hash)), Text(Screen()));
}

TEST_F(WebRequestTest, FailuresEndTheRequestWithTheirKindAndNoBundle) {
  host.Put("/junk.brund3d", Bytes("<html>maintenance</html>"));
  host.Put("/dup.brund3d", Screen());
  std::string error;
  // Held for the whole test so that the bundle counts as loaded when the "same bundle loaded" case
  // runs. That case fetches it from another URL, so the clash is about the bundle and not its
  // address.
  auto loaded = AssetBundle::LoadFromMemory(Screen(), &error);
  ASSERT_NE(loaded, nullptr) << error;

  struct Case {
    const char* what;
    std::string url, hash;
    WebRequestResult result;
    // Text the error must contain. An empty fragment is found in every string, so those cases rely
    // on the separate check that the error is not empty.
    std::string fragment;
  };
  // The "not a bundle" case carries a well-formed hash, because without one nothing would be
  // cached anyway and the check on the junk folder after the loop would prove little.
  const Case cases[] = {
      {"unreachable server", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/a.brund3d", "",
       WebRequestResult::ConnectionError, ""},
      {"missing file:// path", "file://" + (players.game().Path() / "nothing.brund3d").string(), "",
       WebRequestResult::ConnectionError, ""},
      {"HTTP 404", host.Url("/absent.brund3d"), "", WebRequestResult::ProtocolError, "404"},
      {"not a bundle", host.Url("/junk.brund3d"), std::string(32, 'b'), WebRequestResult::DataProcessingError,
       "is not a valid bundle: not a ZIP archive"},
      {"same bundle loaded", host.Url("/dup.brund3d"), "", WebRequestResult::DataProcessingError,
       "already loaded"},
      {"hash that is no hash", host.Url("/dup.brund3d"), "../../etc", WebRequestResult::DataProcessingError,
       "is not a bundle hash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto request = Finished(AssetBundleWebRequest::Get(c.url, c.hash));
    EXPECT_EQ(request->result(), c.result)
        << WebRequestResultName(request->result()) << " " << request->error();
    EXPECT_FALSE(request->error().empty());
    EXPECT_NE(request->error().find(c.fragment), std::string::npos) << request->error();
    EXPECT_EQ(request->assetBundle(), nullptr);
  }
  EXPECT_FALSE(fs::exists(players.data().Path() / "BundleCache" / "junk.brund3d"));
  // The one hit belongs to the "same bundle loaded" case, whose body is fetched before the load is
  // refused.
  EXPECT_EQ(host.Hits("/dup.brund3d"), 1);  // the bad hash is refused before any download
}

}  // namespace
}  // namespace quarle::engine::testing
