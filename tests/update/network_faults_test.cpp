// The update on a real network: a host that stalls, names that a URL must escape, answers
// larger than they may be, lists whose sizes cannot be summed, the leftovers of an update a
// kill cut short, and a bundle that continues where a dropped connection or a kill left it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/bundle/asset_bundle_web_request.h"
#include "engine/net/web_request.h"
#include "engine/text/composite_format.h"
#include "shell/app_setting.h"
#include "tests/support/loopback_server.h"
#include "tests/update/update_fixture.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

constexpr float kDt = 0.25f;
constexpr int kBudget = 400;

class NetworkFaultsTest : public UpdateTest {
 protected:
  // Small limits: a connection within a second, then at least 1000 bytes a second over 1 s.
  static void SmallLimits() {
    engine::WebRequest::SetLimits({std::chrono::milliseconds(1000), 1000, std::chrono::seconds(1)});
  }
  // Replaces the remote list's entry lines through `edit` (the header stays).
  void EditRemoteList(const std::function<std::string(const std::string& line)>& edit) {
    std::istringstream in(ReadFile(remote.Path() / "ABFiles.txt"));
    std::string line, text;
    std::getline(in, line);
    text = line + "\n";
    while (std::getline(in, line))
      if (!line.empty()) text += edit(line) + "\n";
    remote.Write("ABFiles.txt", text);
  }
  // Runs a check that must park on a dialog with `text`.
  std::shared_ptr<Outcome<void>> CheckToDialog(const std::string& text) {
    auto check = RunCheck();
    EXPECT_TRUE(StepToDialog(check, kBudget, kDt));
    EXPECT_EQ(DialogText(), text);
    return check;
  }
  // The body bytes the server sent for `file`, per request, with each answer's status.
  std::vector<std::pair<int, std::uint64_t>> Answers(const std::string& file) const {
    std::vector<std::pair<int, std::uint64_t>> answers;
    for (const std::string& line : ServerLines()) {
      std::istringstream words(line);
      std::string time, method, target;
      int status = 0;
      std::uint64_t bytes = 0;
      words >> time >> method >> target >> status >> bytes;
      if (target == "/res/" + file) answers.emplace_back(status, bytes);
    }
    return answers;
  }
};

TEST_F(NetworkFaultsTest, AStalledHostIsATransportErrorThatTakesTheRetryPath) {
  engine::testing::SilentListener silent;
  ASSERT_NE(silent.Port(), 0);
  const struct {
    const char* name;
    std::string faults;
    bool silentServer;   // the version server is a port that never finishes a handshake
    std::string dialog;  // "" when the slot retries on its own
    std::string logged;
  } cases[] = {
      {"a version server that takes the request and never answers", "/VersionServer/Version 1 delay 8000",
       false, VerCheckLang::Request_Version_Error(), "]:Timeout was reached "},
      {"a version server whose TLS handshake never starts", "", true, VerCheckLang::Request_Version_Error(),
       "]:Timeout was reached "},
      {"a bundle whose body stalls", "/res/res/b00.brund3d 1 slow 10", false, "",
       "res/b00.brund3d  Timeout was reached"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmallLimits();
    PackPackage(Bundles(2), 4);
    const tools::PackResult newer = PackRemote(Bundles(2, 1), 5);
    Serve(c.faults);
    WriteReply(Reply(5));
    StartPlayer();
    const auto check = RunCheck();
    if (c.silentServer) {
      AppSetting::channel->SetServerUrl("https://127.0.0.1:" + std::to_string(silent.Port()) + "/");
      AppSetting::SetHttpServer();
    }
    if (!c.dialog.empty()) {
      ASSERT_TRUE(StepToDialog(check, kBudget, kDt));
      EXPECT_EQ(DialogText(), c.dialog);
      if (c.silentServer) {
        AppSetting::channel->SetServerUrl(server->BaseUrl());
        AppSetting::SetHttpServer();
      }
      PressConfirm();  // the retry finds a host that answers
    }
    ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
    EXPECT_TRUE(check->done) << check->error;
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    ExpectStoredAsRemote(newer);
    NextCase();
  }
}

TEST_F(NetworkFaultsTest, BundlesWhoseNamesHoldASpaceHashOrPercentAreFetchedStoredAndLoadable) {
  // The game and data folders carry a space and '#' as well (see the fixture).
  const std::vector<BundleSource> bundles = {{"Res/With Space", Bundles(1, 1)[0].text},
                                             {"Res/Hash#Mark", Bundles(1, 2)[0].text},
                                             {"Res/Per%Cent", Bundles(1, 3)[0].text},
                                             {"Res/Plain", Bundles(1, 4)[0].text}};
  PackPackage(Bundles(1), 4);
  const tools::PackResult newer = PackRemote(bundles, 5);
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  CheckToEnd(kBudget, kDt);
  ExpectStoredAsRemote(newer);
  for (const BundleSource& bundle : bundles) {
    const std::string file = FileOf(bundle.path);
    SCOPED_TRACE(file);
    EXPECT_EQ(Hits(file), 1) << "asked for once, by its name";
    // The registered URL leads the bundle loader to the stored file.
    EXPECT_EQ(RegisteredUrl(file), PersistentUrl(file));
    const auto path = engine::AssetBundleWebRequest::LocalPath(RegisteredUrl(file));
    ASSERT_TRUE(path.has_value());
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(*path, PersistentDir() / file, ec)) << *path;
  }
  EXPECT_EQ(log.Count("DownLoad Error:"), 0);

  // The next start reads the list it left and asks for nothing more.
  player.reset();
  StartPlayer();
  log.Clear();
  CheckToEnd(kBudget, kDt);
  EXPECT_TRUE(log.Contains("设置更新完成"));
  for (const BundleSource& bundle : bundles) EXPECT_EQ(Hits(FileOf(bundle.path)), 1);
}

TEST_F(NetworkFaultsTest, AnswersLargerThanTheyMayBeAndSizesThatCannotBeSummedAreRefused) {
  const std::string b00 = "res/b00.brund3d";
  const struct {
    const char* name;
    std::function<void()> spoil;
    std::string dialog;
    std::string logged;
  } cases[] = {
      {"a bundle served longer than its listed size",
       [&] {
         EditRemoteList([&](const std::string& line) {
           if (line.rfind(b00 + "|", 0) != 0) return line;
           std::string edited = line;
           const std::size_t size = edited.find('|', edited.find('|') + 1) + 1;
           return edited.replace(size, edited.find('|', size) - size, "700");
         });
       },
       engine::Format(VerCheckLang::Version_Update_Error(), {b00}), "  response body larger than 700 bytes"},
      {"a version reply of 2 MiB", [&] { WriteReply(Reply(5) + std::string(2 << 20, ' ')); },
       VerCheckLang::Request_Version_Error(), "]:response body larger than 1048576 bytes "},
      {"a resource list of 9 MiB",
       [&] { std::ofstream(remote.Path() / "ABFiles.txt", std::ios::app) << std::string(9 << 20, '\n'); },
       VerCheckLang::Request_Version_Error(), "ABFiles.txt]:response body larger than 8388608 bytes "},
      {"two sizes whose sum wraps",
       [&] {
         EditRemoteList([](const std::string& line) {
           std::string edited = line;
           const std::size_t size = edited.find('|', edited.find('|') + 1) + 1;
           return edited.replace(size, edited.find('|', size) - size, "18446744073709551615");
         });
       },
       VerCheckLang::Version_Platform_Error(), "takes the list's total past 18446744073709551615 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PackPackage(Bundles(2), 4);
    PackRemote(Bundles(2, 1), 5);
    Serve();
    WriteReply(Reply(5));
    c.spoil();
    StartPlayer();
    const auto check = CheckToDialog(c.dialog);
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    EXPECT_FALSE(check->ended());
    EXPECT_FALSE(fs::exists(PersistentDir() / b00)) << "nothing stored under a listed name";
    if (fs::exists(PersistentDir() / (b00 + ".part"))) {
      EXPECT_LE(fs::file_size(PersistentDir() / (b00 + ".part")), 700u) << "a part past its listed size";
    }
    // A reply is logged, but never more than a short excerpt of it.
    for (const std::string& line : log.Lines(engine::LogType::Info)) EXPECT_LT(line.size(), 4096u);
    NextCase();
  }
}

TEST_F(NetworkFaultsTest, TheNextCheckSweepsTheUpdatesOwnLeftoversAndNothingElse) {
  PackPackage(Bundles(2), 4);
  const tools::PackResult newer = PackRemote(Bundles(2, 1), 5);
  const std::string own = std::to_string(::getpid());
  // What a kill leaves: temporary files of another process's writes, and a part of a bundle
  // no list names any more.
  const std::vector<std::string> swept = {"res/b00.brund3d.tmp99999-3", "ABFiles.txt.tmp12-0",
                                          "res/gone.brund3d.part", "res/gone.brund3d.part.info"};
  // Not the update's, or a write of this very process that may be under way.
  const std::vector<std::string> kept = {"notes.tmp", "res/keep.tmp7", "res/b01.brund3d.tmpfile", "user.txt",
                                         "res/b00.brund3d.tmp" + own + "-1"};
  for (const std::string& name : swept) data.Write("Android/" + name, "left over");
  for (const std::string& name : kept) data.Write("Android/" + name, "someone's");
  data.Write("quarle.apk.tmp5-1", "outside the platform folder");
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  CheckToEnd(kBudget, kDt);
  ExpectStoredAsRemote(newer);
  for (const std::string& name : swept) EXPECT_FALSE(fs::exists(PersistentDir() / name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(ReadFile(PersistentDir() / name), "someone's") << name;
  EXPECT_TRUE(fs::exists(data.Path() / "quarle.apk.tmp5-1"));
  EXPECT_TRUE(log.Contains("Removed 2 temporary files of an interrupted update"));
}

TEST_F(NetworkFaultsTest, ABundleCutOffContinuesWhereItStoppedInTheSameStartAndAfterAKill) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the player killed after the drop" : "the slot's own retry");
    PackPackage(Bundles(1), 4);
    // Larger than what a download keeps in memory (256 KiB): it goes to its part as it comes.
    const tools::PackResult newer = PackRemote(Bundles(1, 1, 600000), 5);
    const std::string b00 = "res/b00.brund3d";
    std::uint64_t size = 0;
    for (const tools::ResourceFile& f : newer.files)
      if (f.file == b00) size = f.size;
    ASSERT_GT(size, 300000u);
    Serve("/res/" + b00 + " 1 drop 100000");
    WriteReply(Reply(5));
    StartPlayer();
    auto check = RunCheck();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("DownLoad Error:"); }, kBudget, kDt));
    EXPECT_EQ(fs::file_size(PersistentDir() / (b00 + ".part")), 100000u);
    if (killed) {
      // Gone at once, with its managers, tasks and slots; the part stays on disk.
      player.reset();
      Mgr::VersionCheck = nullptr;
      Mgr::Task = nullptr;
      StartPlayer();
      check = RunCheck();
    }
    ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
    EXPECT_TRUE(check->done) << check->error;
    ExpectStoredAsRemote(newer);
    // The first answer was cut after 100000 bytes; the second carried only the rest.
    EXPECT_EQ(Answers(b00),
              (std::vector<std::pair<int, std::uint64_t>>{{200, 100000}, {206, size - 100000}}));
    EXPECT_FALSE(fs::exists(PersistentDir() / (b00 + ".part")));
    EXPECT_FALSE(fs::exists(PersistentDir() / (b00 + ".part.info")));
    NextCase();
  }
}

}  // namespace
}  // namespace quarle::testing
