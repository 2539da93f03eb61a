// What the version check downloads, given the package copy, the persistent copy and the
// remote copy of the resource list, and what it records: every changed bundle downloaded and
// registered from the persistent folder, unchanged package bundles left in the package, a list
// saved mid-update or a deleted file downloaded again, a changed digest kept when the local
// copy is already at the remote version, and the saved list accepted by the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/asset_bundle_manager.h"
#include "engine/crypto/md5.h"
#include "engine/text/composite_format.h"
#include "tests/update/update_fixture.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

// The list line of `file` in `list` (without its line feed), or "" when there is none.
std::string LineOf(const std::string& list, const std::string& file) {
  const std::size_t at = list.find(std::string("\n") + file + "|");
  if (at == std::string::npos) return {};
  const std::size_t end = list.find('\n', at + 1);
  return list.substr(at + 1, end - at - 1);
}

// `list` with the line of `file` replaced by `line`.
std::string WithLine(std::string list, const std::string& file, const std::string& line) {
  const std::string old = LineOf(list, file);
  EXPECT_FALSE(old.empty()) << file;
  list.replace(list.find(old), old.size(), line);
  return list;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const tools::ResourceFile& Named(const tools::PackResult& packed, const std::string& file) {
  for (const tools::ResourceFile& f : packed.files)
    if (f.file == file) return f;
  throw std::runtime_error(std::string("no ") + file + " in the pack");
}

class UpdateDecisionTest : public UpdateTest {
 protected:
  std::string RemoteList() const { return ReadFile(remote.Path() / "ABFiles.txt"); }
  std::string SavedList() const { return ReadFile(PersistentDir() / "ABFiles.txt"); }
  // A later start of the game over the same folders: a new player and managers, the bundle
  // registrations of the last start forgotten.
  void Restart() {
    AssetBundleManager::ResetForTests();
    StartPlayer();
  }
};

TEST_F(UpdateDecisionTest, AnUpdateDownloadsEveryChangedBundleAndTheNextStartOnlyWhatChangedSince) {
  PackPackage(Bundles(3), 4);
  const tools::PackResult v5 = PackRemote(Bundles(3, 1), 5);
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  CheckToEnd();

  for (const tools::ResourceFile& f : v5.files) {
    EXPECT_EQ(Hits(f.file), 1) << f.file;
    EXPECT_EQ(RegisteredUrl(f.file), PersistentUrl(f.file)) << f.file;
  }
  ExpectStoredAsRemote(v5);
  // Every downloaded entry carries the remote version and lives in the persistent folder:
  // the saved list is the remote one, header included.
  EXPECT_EQ(SavedList(), RemoteList());
  EXPECT_EQ(SavedList().rfind("5|data-5\n", 0), 0u);
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 5);
  EXPECT_TRUE(log.Contains(std::string("需要更新资源数：") + std::to_string(v5.files.size())));
  EXPECT_TRUE(log.Contains("热更完成"));

  // The same version again: the saved list is current, nothing is asked of the host.
  Restart();
  CheckToEnd();
  EXPECT_EQ(server->Hits("/res/ABFiles.txt"), 1);
  for (const tools::ResourceFile& f : v5.files) {
    EXPECT_EQ(Hits(f.file), 1) << f.file;
    EXPECT_EQ(RegisteredUrl(f.file), PersistentUrl(f.file)) << f.file;
  }

  // Version 6 changes one bundle (and so the manifest): only those two are fetched.
  std::vector<BundleSource> sources6 = Bundles(3, 1);
  sources6[1] = Bundles(3, 2)[1];
  const tools::PackResult v6 = PackRemote(sources6, 6);
  WriteReply(Reply(6));
  Restart();
  CheckToEnd();
  EXPECT_EQ(Hits("res/b00.brund3d"), 1);
  EXPECT_EQ(Hits("res/b01.brund3d"), 2);
  EXPECT_EQ(Hits("res/b02.brund3d"), 1);
  EXPECT_EQ(Hits("Android"), 2);
  ExpectStoredAsRemote(v6);
  // Kept entries keep the version they were obtained in.
  const std::string saved = SavedList();
  EXPECT_EQ(saved.rfind("6|data-6\n", 0), 0u) << saved;
  const tools::ResourceFile& b00 = Named(v6, "res/b00.brund3d");
  EXPECT_EQ(LineOf(saved, b00.file), b00.file + "|" + b00.md5 + "|" + std::to_string(b00.size) + "|False|5");
  EXPECT_EQ(LineOf(saved, "res/b01.brund3d"), LineOf(RemoteList(), "res/b01.brund3d"));
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 6);
}

TEST_F(UpdateDecisionTest, AnUnchangedPackageBundleStaysInThePackage) {
  const struct {
    const char* name;
    std::optional<std::string> persistentList;
  } cases[] = {
      {"no persistent list yet", std::nullopt},
      {"an unreadable persistent list", std::string("this is no list\nx|y\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tools::PackResult package = PackPackage(Bundles(3), 4);
    std::vector<BundleSource> newer = Bundles(3);
    newer[2] = Bundles(3, 1)[2];
    const tools::PackResult v5 = PackRemote(newer, 5);
    if (c.persistentList) data.Write("Android/ABFiles.txt", *c.persistentList);
    Serve();
    WriteReply(Reply(5));
    StartPlayer();
    CheckToEnd();

    // b00 and b01 are the package's bytes: they stay where they are.
    for (const char* kept : {"res/b00.brund3d", "res/b01.brund3d"}) {
      EXPECT_EQ(Named(package, kept).md5, Named(v5, kept).md5);
      EXPECT_EQ(Hits(kept), 0) << kept;
      EXPECT_FALSE(fs::exists(PersistentDir() / kept)) << kept;
      EXPECT_EQ(RegisteredUrl(kept), PackageUrl(kept)) << kept;
    }
    for (const char* fetched : {"res/b02.brund3d", "Android"}) {
      EXPECT_EQ(Hits(fetched), 1) << fetched;
      EXPECT_EQ(RegisteredUrl(fetched), PersistentUrl(fetched)) << fetched;
    }
    // The saved list says so: the kept entry with the package's flag and version.
    const tools::ResourceFile& b00 = Named(v5, "res/b00.brund3d");
    EXPECT_EQ(LineOf(SavedList(), b00.file),
              b00.file + "|" + b00.md5 + "|" + std::to_string(b00.size) + "|True|4");
    EXPECT_EQ(LineOf(SavedList(), "res/b02.brund3d"), LineOf(RemoteList(), "res/b02.brund3d"));
    NextCase();
  }
}

TEST_F(UpdateDecisionTest, AListSavedWhileAnUpdateRanKeepsTheStoredFilesThatMatchAndFetchesTheRest) {
  PackPackage(Bundles(5, 9), 1);
  const tools::PackResult v5 = PackRemote(Bundles(5, 1), 5);
  // The update was killed: some files are stored as listed, the list was saved mid-update
  // (header 0), and what else is on disk cannot be trusted.
  PackPersistent(Bundles(5, 1), 5);
  const std::string list = RemoteList();
  data.Write("Android/ABFiles.txt", std::string("0") + list.substr(list.find('|')));
  struct Stored {
    std::string file;
    std::string state;
    int hits;
  };
  const std::vector<Stored> stored = {
      {"res/b00.brund3d", "as listed", 0},
      {"res/b01.brund3d", "as listed", 0},
      // The right size with other bytes: the digest tells.
      {"res/b02.brund3d", "changed bytes", 1},
      {"res/b03.brund3d", "cut short", 1},
      {"res/b04.brund3d", "missing", 1},
  };
  for (const Stored& s : stored) {
    const fs::path path = PersistentDir() / s.file;
    std::string bytes = ReadFile(path);
    if (s.state == "changed bytes") bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
    if (s.state == "cut short") bytes.resize(bytes.size() - 1);
    if (s.state == "missing") fs::remove(path);
    else data.Write("Android/" + s.file, bytes);
  }
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  CheckToEnd();
  EXPECT_TRUE(log.Contains("全部需要重新下载"));
  // b00, b01 and the manifest.
  EXPECT_TRUE(log.Contains("Kept 3 stored files that match the remote list"));
  for (const Stored& s : stored) EXPECT_EQ(Hits(s.file), s.hits) << s.file << " " << s.state;
  // The manifest was stored as listed too.
  EXPECT_EQ(Hits("Android"), 0);
  EXPECT_TRUE(log.Contains("需要更新资源数：3"));
  ExpectStoredAsRemote(v5);
  // The same outcome and the same list as a download of everything.
  EXPECT_EQ(SavedList(), RemoteList());
  for (const tools::ResourceFile& f : v5.files) EXPECT_EQ(RegisteredUrl(f.file), PersistentUrl(f.file)) << f.file;
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 5);

  // Every file stored as listed: nothing to fetch, and the list is completed all the same.
  NextCase();
  PackPackage(Bundles(3, 9), 1);
  PackRemote(Bundles(3, 1), 5);
  PackPersistent(Bundles(3, 1), 5);
  const std::string again = RemoteList();
  data.Write("Android/ABFiles.txt", std::string("0") + again.substr(again.find('|')));
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  CheckToEnd();
  EXPECT_EQ(server->Hits("/res/ABFiles.txt"), 1);
  EXPECT_EQ(SavedList(), RemoteList());
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 5);
  EXPECT_TRUE(log.Contains("热更完成"));
}

TEST_F(UpdateDecisionTest, ADeletedLocalFileIsDownloadedAgainThoughItsDigestIsUnchanged) {
  PackPackage(Bundles(3, 9), 1);
  PackPersistent(Bundles(3), 4);
  const tools::PackResult v5 = PackRemote(Bundles(3), 5);
  fs::remove(PersistentDir() / "res/b01.brund3d");
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  CheckToEnd();
  EXPECT_TRUE(log.Contains("当前版本号---4热更新的版本号---5"));
  EXPECT_TRUE(log.Contains("persistentABRes4remoteVersion5"));
  EXPECT_TRUE(log.Contains("需要更新资源数：1"));
  for (const tools::ResourceFile& f : v5.files) {
    EXPECT_EQ(Hits(f.file), f.file == "res/b01.brund3d" ? 1 : 0) << f.file;
    EXPECT_EQ(RegisteredUrl(f.file), PersistentUrl(f.file)) << f.file;
  }
  ExpectStoredAsRemote(v5);
  EXPECT_EQ(LineOf(SavedList(), "res/b01.brund3d"), LineOf(RemoteList(), "res/b01.brund3d"));
  EXPECT_TRUE(EndsWith(LineOf(SavedList(), "res/b00.brund3d"), "|False|4"));
}

TEST_F(UpdateDecisionTest, AChangedDigestIsKeptWhenTheLocalCopyIsAtOrAboveTheRemoteVersion) {
  PackPackage(Bundles(4, 9), 1);
  PackPersistent(Bundles(4), 4);
  const tools::PackResult v5 = PackRemote(Bundles(4, 1), 5);
  // b00 was obtained for version 5 already, b01 for a version 7 the host has not reached:
  // both are kept although their digests differ. b02 and b03 are older and change.
  std::string list = ReadFile(PersistentDir() / "ABFiles.txt");
  for (const auto& [file, version] : {std::pair{"res/b00.brund3d", "5"}, std::pair{"res/b01.brund3d", "7"}}) {
    std::string line = LineOf(list, file);
    line.replace(line.rfind('|') + 1, std::string::npos, version);
    list = WithLine(list, file, line);
  }
  data.Write("Android/ABFiles.txt", list);
  const std::string b00Before = ReadFile(PersistentDir() / "res/b00.brund3d");
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  CheckToEnd();
  EXPECT_EQ(Hits("res/b00.brund3d"), 0);
  EXPECT_EQ(Hits("res/b01.brund3d"), 0);
  EXPECT_EQ(Hits("res/b02.brund3d"), 1);
  EXPECT_EQ(Hits("res/b03.brund3d"), 1);
  EXPECT_EQ(ReadFile(PersistentDir() / "res/b00.brund3d"), b00Before);
  EXPECT_EQ(RegisteredUrl("res/b00.brund3d"), PersistentUrl("res/b00.brund3d"));

  // Bytes obtained earlier for this same version count as done: b00's size (the remote
  // list's) is in both totals, b01's in neither.
  const std::uint64_t b00 = Named(v5, "res/b00.brund3d").size;
  std::uint64_t fetched = 0;
  for (const char* f : {"res/b02.brund3d", "res/b03.brund3d", "Android"}) fetched += Named(v5, f).size;
  EXPECT_EQ(Mgr::VersionCheck->downSizeVer, b00);
  EXPECT_EQ(Mgr::VersionCheck->totalSizeVer, b00 + fetched);
  EXPECT_TRUE(EndsWith(LineOf(SavedList(), "res/b00.brund3d"), "|False|5"));
  EXPECT_TRUE(EndsWith(LineOf(SavedList(), "res/b01.brund3d"), "|False|7"));
}

TEST_F(UpdateDecisionTest, TheConfigEntrySaysWhetherTheConfigurationIsReadFromThePackage) {
  const auto md5 = [](const std::string& s) {
    return engine::Md5::ToHex(engine::Md5::Of(std::string_view(s)));
  };
  const std::string config = "{\"rows\": 1}", newer = "{\"rows\": 2}";
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "a changed Config" : "the package's Config");
    game.Write("StreamingAssets/Android/Config", config);
    game.Write("StreamingAssets/Android/ABFiles.txt",
               std::string("4|d\nConfig|") + md5(config) + "|" + std::to_string(config.size()) + "\n");
    const std::string& remoteConfig = changed ? newer : config;
    remote.Write("Config", remoteConfig);
    remote.Write("ABFiles.txt", std::string("5|d\nConfig|") + md5(remoteConfig) + "|" +
                                    std::to_string(remoteConfig.size()) + "|False|5\n");
    Serve();
    WriteReply(Reply(5));
    StartPlayer();
    // The list the update ends with names an unchanged Config as the package's.
    Mgr::VersionCheck->IsUseStreamingConfig = changed;
    CheckToEnd();
    EXPECT_EQ(Mgr::VersionCheck->IsUseStreamingConfig, !changed);
    EXPECT_EQ(RegisteredUrl("Config"), changed ? PersistentUrl("Config") : PackageUrl("Config"));
    EXPECT_EQ(Hits("Config"), changed ? 1 : 0);
    NextCase();
  }
}

}  // namespace
}  // namespace quarle::testing
