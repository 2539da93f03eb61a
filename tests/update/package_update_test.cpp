// The package update: the check for newer resources the hot-fix code may ask for, the new
// application package downloaded into the persistent folder with its once-a-second read-out,
// handed to the installer class of the device once it is stored (on a worker, while frames go
// on), a package replaced by a new download before it landed never kept, and a package that
// arrives short or of unknown length neither stored nor installed but offered again.

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "engine/android/java_call_log.h"
#include "engine/android/simulated_device.h"
#include "engine/text/composite_format.h"
#include "shell/app_setting.h"
#include "tests/support/loopback_server.h"
#include "tests/support/worker_gate.h"
#include "tests/update/update_fixture.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A quarter of a second is exact in binary, so sums of frame times carry no rounding and recorded
// times such as 1.25 can be compared for equality. Four frames make one second of game time.
constexpr float kDt = 0.25f;

// A package of `size` bytes that are not all alike.
std::string Package(std::size_t size) {
  std::string body(size, '\0');
  // The product alone would repeat every 256 bytes; adding i / 7 shifts each repeat, so bytes
  // written at a wrong offset show up. For instance, body[0] is 0 and body[256] is 36. The bytes
  // depend on the index alone, so a shorter package is a prefix of a longer one.
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
  return body;
}

class PackageUpdateTest : public UpdateTest {
 protected:
  // The confirm test never passes this path: there it is what the version check must choose by
  // itself. The other tests hand it to DownloadApk as the target.
  std::string InstallPath() const { return data.Str() + "/quarle.apk"; }
  // Installation is observed through the recorded Java calls on the activity class, so a test can
  // tell both that the installer was called and how often.
  std::vector<engine::JavaCall> Installs() const {
    return engine::JavaCallLog::CallsOf("installAPK", engine::SimulatedDevice::kActivityClass);
  }
};

// One server answers all rows, while each row gets its own reply, faults and player. Platform
// names match whatever their case, and the first match settles the answer: with 4 listed before 9
// and a local version of 5, nothing is newer.
TEST_F(PackageUpdateTest, CheckRemoteUpdateComparesTheFirstEntryOfThisPlatform) {
  const struct {
    const char* name;
    std::string reply;
    std::string faults;
    std::int32_t resVersion;  // the manager's
    bool newer;
  } cases[] = {
      {"a newer version spelled in capitals",
       R"([{"Platform": "iOS", "ResVersion": 9}, {"Platform": "ANDROID", "ResVersion": 6}])", "", 5, true},
      {"the same version", R"([{"Platform": "Android", "ResVersion": 5}])", "", 5, false},
      {"the first entry of the platform decides",
       R"([{"Platform": "android", "ResVersion": 4}, {"Platform": "Android", "ResVersion": 9}])", "", 5,
       false},
      {"no entry for this platform", R"([{"Platform": "iOS", "ResVersion": 9}, {"ResVersion": 9}])", "", 5,
       false},
      {"the server's refusal", "error", "", 5, false},
      {"an unavailable server", R"([{"Platform": "Android", "ResVersion": 9}])",
       "/VersionServer/Version * status 503", 5, false},
      {"a single object instead of a list", R"({"Platform": "Android", "ResVersion": 9})", "", 5, false},
  };
  Serve();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the plan of the row before, so the 503 of one row does not reach the next.
    server->SetFaults(tools::FaultPlan::Parse(c.faults, "faults"));
    WriteReply(c.reply);
    StartPlayer();
    log.Clear();
    // Set once the player is started and before the check runs, since this is the number the reply
    // is compared with.
    Mgr::VersionCheck->ResVersion = c.resVersion;
    // The request lines of earlier rows are still in the server's log, so this row's request is
    // found by counting from here.
    const std::size_t asked = ServerLines().size();
    const auto newer = Run([] { return Mgr::VersionCheck->CheckRemoteUpdate(); });
    ASSERT_TRUE(StepUntil([&] { return newer->ended(); }, 20, kDt));
    // A check that ended may have ended with an error. A refusal, a 503 or a reply of the wrong
    // shape must still finish normally, with false as its value.
    ASSERT_TRUE(newer->done) << newer->error;
    EXPECT_EQ(newer->value, c.newer);
    // The server writes a request's line once its answer is out, which may be after the
    // player has read the answer.
    ASSERT_TRUE(engine::testing::WaitUntil([&] { return ServerLines().size() > asked; }));
    const std::vector<std::string> lines = ServerLines();
    // Exactly one request per check, the 503 row included: the check does not ask again by itself.
    ASSERT_EQ(lines.size(), asked + 1);
    EXPECT_NE(lines.back().find(
                  " GET /VersionServer/Version?v=1.0.3&pf=Android&channel=Test001&deviceId=update-test-7 "),
              std::string::npos)
        << lines.back();
    EXPECT_TRUE(log.Contains("VersionUrl: " + server->BaseUrl() + "VersionServer/Version?v=1.0.3"));
    if (c.reply == "error") {
      EXPECT_FALSE(log.Contains("Version list refused")) << "the refusal is never parsed";
    }
  }
}

// Goes through the whole version check: the reply names application 1.0.4 while the player reports
// 1.0.3, and allows the download. The dialog comes first, and the slider appears only after the
// confirm button. The update is forced, so no cancel button is offered.
TEST_F(PackageUpdateTest, AnOlderApplicationThatMayDownloadItsPackageInstallsItOnConfirm) {
  const std::string body = Package(200000);
  remote.Write("app.apk", body);
  Serve();
  WriteReply(Reply(5, {{"AppVersion", "1.0.4"},
                       {"IsAPPDownLoad", true},
                       {"IsForcedUpdate", true},
                       {"AppDownloadURL", server->ResUrl() + "app.apk"}}));
  StartPlayer();
  const auto check = RunCheck();
  ASSERT_TRUE(StepToDialog(check, 100, kDt));
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Download());
  EXPECT_EQ(DialogTitle(), VerCheckLang::ErrorTitle());
  EXPECT_FALSE(CancelShown());
  EXPECT_FALSE(Screen()->downloadSlider->gameObject()->activeSelf());
  EXPECT_TRUE(AppSetting::IsAPPDownLoad);

  PressConfirm();
  EXPECT_TRUE(Screen()->downloadSlider->gameObject()->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return !Installs().empty(); }, 40, kDt));
  const std::vector<engine::JavaCall> installs = Installs();
  ASSERT_EQ(installs.size(), 1u);
  ASSERT_EQ(installs[0].args.size(), 1u);
  EXPECT_TRUE(installs[0].isStatic);
  EXPECT_EQ(installs[0].args[0].AsString(), InstallPath());
  EXPECT_EQ(ReadFile(InstallPath()), body);
  EXPECT_EQ(InfoText(), VerCheckLang::Version_Download_Complete());
  EXPECT_FLOAT_EQ(Screen()->downloadSlider->value(), 1.0f);
  // Both lengths are logged without separators. They are equal here, which is what a complete
  // package looks like.
  EXPECT_TRUE(log.Contains("11111fileLength200000totalLength200000"));

  // The installer replaces the application: the check stays where it is.
  for (int i = 0; i < 20; ++i) Frame(kDt);
  EXPECT_FALSE(check->ended());
  EXPECT_EQ(Installs().size(), 1u);
  // Resources belong to the application being replaced, so their list must not be requested while
  // the installer has the package.
  EXPECT_EQ(server->Hits("/res/ABFiles.txt"), 0);

  // The installer is always given an absolute path.
  Mgr::VersionCheck->InstallApk("downloads/../quarle.apk");
  ASSERT_EQ(Installs().size(), 2u);
  // The relative path is joined to the working directory and its ".." is resolved, leaving
  // quarle.apk directly in that directory.
  EXPECT_EQ(Installs()[1].args[0].AsString(), (fs::current_path() / "quarle.apk").string());
}

// A package host that sends its body only as far as the test lets it.
class Trickle {
 public:
  explicit Trickle(std::string body) : body_(std::move(body)) {}
  const std::string& body() const { return body_; }
  // The argument is the total released since the start, not an increment: Release(40000) after
  // Release(10000) lets 30000 more bytes out. It must not exceed the body's size, because Provide
  // writes up to this mark without checking.
  void Release(std::size_t bytes) {
    {
      std::lock_guard lock(mutex_);
      released_ = bytes;
    }
    // Notified after the lock is dropped, so a woken provider does not run straight into a mutex
    // still held.
    more_.notify_all();
  }
  // The server's content provider: waits (bounded) until the bytes at `offset` are released.
  bool Provide(std::size_t offset, httplib::DataSink& sink) {
    std::unique_lock lock(mutex_);
    // Returning false makes the server give up the response, so a test that fails before releasing
    // everything does not leave a server thread waiting forever.
    if (!more_.wait_for(lock, 10s, [&] { return released_ > offset; })) return false;
    const std::size_t end = released_;
    // The end was copied under the lock. Sending may block, and holding the mutex meanwhile would
    // stall Release on the test's thread.
    lock.unlock();
    return sink.write(body_.data() + offset, end - offset);
  }

 private:
  // Constant after construction, which lets the server thread read it without the lock.
  const std::string body_;
  std::mutex mutex_;
  std::condition_variable more_;
  // Guarded by mutex_, as the test's thread writes it and a server thread reads it.
  std::size_t released_ = 0;
};

TEST_F(PackageUpdateTest, ASlowPackageUpdatesTheTitleOncePerSecondWithTheGrowthSinceTheLast) {
  auto trickle = std::make_shared<Trickle>(Package(100000));
  engine::testing::LoopbackServer host;
  host.Routes().Get("/app.apk", [trickle](const httplib::Request&, httplib::Response& res) {
    // Passing the size makes the server state a content length, which the slider and the total in
    // the title depend on.
    res.set_content_provider(trickle->body().size(), "application/vnd.android.package-archive",
                             [trickle](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               return trickle->Provide(offset, sink);
                             });
  });
  ASSERT_TRUE(host.Start());
  StartPlayer();
  ASSERT_NE(OpenScreen(), nullptr);
  Frame(kDt);

  std::vector<std::pair<float, std::string>> titles;  // game time since the start, title
  const float start = player->time();
  const auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      RawFrame(kDt);
      // Only changes are recorded, each with the time of the frame that first showed it, so a
      // title refreshed too early or too often would add an entry.
      if (titles.empty() || titles.back().second != InfoText())
        titles.emplace_back(player->time() - start, InfoText());
    }
  };
  // Frames of no game time until the bytes released so far have arrived.
  const auto arrive = [&](std::size_t bytes) {
    const float fraction = static_cast<float>(bytes) / static_cast<float>(trickle->body().size());
    // The network runs in real time, so waiting must not advance the game clock, or the expected
    // title times would vary from run to run. The frame limit turns a lost download into a failure
    // instead of a hang.
    for (int i = 0; i < 5000 && std::abs(Screen()->downloadSlider->value() - fraction) > 1e-6f; ++i)
      RawFrame(0.0f);
    ASSERT_NEAR(Screen()->downloadSlider->value(), fraction, 1e-6f);
  };

  Mgr::VersionCheck->DownloadApk(host.Url("/app.apk"), InstallPath());
  titles.emplace_back(0.0f, InfoText());
  trickle->Release(10000);
  arrive(10000);
  // The fifth frame, at 1.25 s, is the first to show a title; after that, four frames at a time
  // lead to the next ones at 2.25 s and 3.25 s.
  frames(5);
  trickle->Release(40000);
  arrive(40000);
  frames(4);
  trickle->Release(60000);
  arrive(60000);
  frames(4);
  trickle->Release(100000);
  Frame(kDt);  // 3.5 s after the start the last bytes are in; the package is stored on a worker
  // Only a quarter of a second has passed since the last title, so the final 40000 bytes get no
  // progress title of their own.
  EXPECT_EQ(InfoText(), titles.back().second);
  EXPECT_TRUE(Installs().empty());
  Frame(kDt);  // and is in place a frame later
  titles.emplace_back(player->time() - start, InfoText());

  using VC = VersionCheckMgr;
  const auto title = [](std::uint64_t received, std::uint64_t growth) {
    return engine::Format(
        VerCheckLang::Version_Update_Download(),
        {VC::getSizeString(received), VC::getSizeString(100000), VC::getSizeString(growth)});
  };
  // The growth is the difference from the previous title: 40000 - 10000 gives 30000, then 60000 -
  // 40000 gives 20000.
  const std::vector<std::pair<float, std::string>> expected = {
      {0.0f, ""},
      {1.25f, title(10000, 10000)},
      {2.25f, title(40000, 30000)},
      {3.25f, title(60000, 20000)},
      {3.75f, VerCheckLang::Version_Download_Complete()},
  };
  EXPECT_EQ(titles, expected);
  EXPECT_EQ(ReadFile(InstallPath()), trickle->body());
  ASSERT_EQ(Installs().size(), 1u);
  EXPECT_EQ(Installs()[0].args[0].AsString(), InstallPath());
}

// Each fault hits the first request only, so the retry from the dialog succeeds against the same
// server.
TEST_F(PackageUpdateTest, AFailedPackageIsNeitherStoredNorInstalledAndIsOfferedAgain) {
  const struct {
    const char* name;
    std::string faults;
    bool resumed;
  } cases[] = {
      {"a connection dropped mid-body", "/res/app.apk 1 drop 1000", true},
      {"a missing package", "/res/app.apk 1 status 404", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = Package(300000);
    remote.Write("app.apk", body);
    Serve(c.faults);
    StartPlayer();
    ASSERT_NE(OpenScreen(), nullptr);
    Frame(kDt);
    // An old package never survives a new download, even one that fails.
    data.Write("quarle.apk", "the package of the last version");
    const std::string url = server->ResUrl() + "app.apk";
    Mgr::VersionCheck->DownloadApk(url, InstallPath());
    // Checked before any frame is stepped: DownloadApk itself removes the old package, not a later
    // step of the download.
    EXPECT_FALSE(fs::exists(InstallPath()));

    ASSERT_TRUE(StepUntil([&] { return DialogShows(); }, 40, kDt));
    // Formatting with an empty reason leaves the fixed text, and the dialog must begin with it and
    // go on with a reason. This works only while the placeholder stands at the end of the text.
    const std::string prefix = engine::Format(VerCheckLang::Version_Update_Error(), {""});
    EXPECT_EQ(DialogText().rfind(prefix, 0), 0u) << DialogText();
    EXPECT_GT(DialogText().size(), prefix.size()) << "the failure is named";
    EXPECT_EQ(DialogTitle(), VerCheckLang::ErrorTitle());
    EXPECT_TRUE(log.Contains("DownLoad Error:" + url + "  "));
    EXPECT_FALSE(fs::exists(InstallPath()));
    EXPECT_TRUE(Installs().empty());

    PressConfirm();
    ASSERT_TRUE(StepUntil([&] { return !Installs().empty(); }, 40, kDt));
    EXPECT_EQ(server->Hits("/res/app.apk"), 2);
    EXPECT_EQ(ReadFile(InstallPath()), body);
    // A dropped package is continued from what arrived; a missing one is fetched whole.
    const std::vector<std::string> lines = ServerLines();
    ASSERT_FALSE(lines.empty());
    // The drop let 1000 of 300000 bytes through, so the continued request is answered with 206 and
    // the remaining 299000. After the 404 nothing was kept, and the answer is a 200 with all
    // 300000.
    EXPECT_NE(lines.back().find(c.resumed ? " 206 299000 " : " 200 300000 "), std::string::npos) << lines.back();
    EXPECT_FALSE(fs::exists(InstallPath() + ".part"));
    NextCase();
  }
}

TEST_F(PackageUpdateTest, APackageIsInstalledOnlyOnceItIsStoredWhileFramesGoOn) {
  const std::string body = Package(4 << 20);
  remote.Write("app.apk", body);
  Serve();
  StartPlayer();
  ASSERT_NE(OpenScreen(), nullptr);
  Frame(kDt);
  // The gate has to be in place before the download starts, or the write could be finished before
  // anything held it.
  WorkerGate gate(WorkerGate::Writes());
  Mgr::VersionCheck->DownloadApk(server->ResUrl() + "app.apk", InstallPath());
  ASSERT_TRUE(RawStepUntil([&] { return gate.Held() == 1; }, 2000, kDt));
  const std::string title = InfoText();
  for (int frame = 0; frame < 20; ++frame) {
    RawFrame(kDt);
    ASSERT_EQ(gate.Held(), 1);
    // Twenty frames are five seconds, well beyond the one-second refresh, so an unchanged title
    // shows that the read-out has stopped while the package is being stored.
    EXPECT_EQ(InfoText(), title);
    EXPECT_TRUE(Installs().empty()) << "installed before it was stored";
  }
  EXPECT_FALSE(fs::exists(InstallPath()));

  gate.Open();
  Frame(kDt);
  EXPECT_EQ(InfoText(), VerCheckLang::Version_Download_Complete());
  EXPECT_EQ(ReadFile(InstallPath()), body);
  ASSERT_EQ(Installs().size(), 1u);
  EXPECT_EQ(Installs()[0].args[0].AsString(), InstallPath());
}

TEST_F(PackageUpdateTest, ADownloadStartedAgainWhileThePackageIsStoredLeavesOnlyTheNewPackage) {
  const std::string first = Package(300000);
  std::string second = Package(200000);
  // Without this the second package would equal the first 200000 bytes of the first one, and
  // leftovers of the first could pass for the second.
  second[0] = 'N';
  remote.Write("first.apk", first);
  remote.Write("second.apk", second);
  Serve();
  StartPlayer();
  ASSERT_NE(OpenScreen(), nullptr);
  Frame(kDt);
  WorkerGate gate([writes = 0](const engine::WorkerJob& job) mutable {
    // Only write jobs are counted, because the right side runs only when the left holds. The first
    // write sees 0 and is held; the next sees 1 and passes, so the second package is stored
    // unhindered.
    return WorkerGate::Writes()(job) && writes++ == 0;
  });
  Mgr::VersionCheck->DownloadApk(server->ResUrl() + "first.apk", InstallPath());
  ASSERT_TRUE(RawStepUntil([&] { return gate.Held() == 1; }, 2000, kDt));
  Mgr::VersionCheck->DownloadApk(server->ResUrl() + "second.apk", InstallPath());
  // Both go through the same part: the second is not even asked for until the first landed.
  for (int frame = 0; frame < 5; ++frame) RawFrame(kDt);
  EXPECT_EQ(server->Hits("/res/second.apk"), 0);
  EXPECT_EQ(gate.Held(), 1) << "the first package is still held";

  gate.Open();
  Frame(kDt);
  // The first write could not be called back once it was under way, so its result has to be
  // removed after landing, before the second download takes its place.
  EXPECT_FALSE(fs::exists(InstallPath())) << "the replaced package landed and stayed";
  EXPECT_TRUE(Installs().empty());
  ASSERT_TRUE(StepUntil([&] { return !Installs().empty(); }, 20, kDt));
  EXPECT_EQ(ReadFile(InstallPath()), second);
  EXPECT_EQ(Installs().size(), 1u);
  EXPECT_EQ(server->Hits("/res/second.apk"), 1);
  EXPECT_EQ(InfoText(), VerCheckLang::Version_Download_Complete());
}

TEST_F(PackageUpdateTest, APackageWhoseLengthIsNeverToldIsNotInstalled) {
  const std::string body = Package(50000);
  engine::testing::LoopbackServer host;
  // The body is captured by reference, which holds because it is declared before the host and so
  // outlives it.
  host.Routes().Get("/app.apk", [&body](const httplib::Request&, httplib::Response& res) {
    // A chunked response carries no content length. The first call sends all 50000 bytes, and the
    // next, at offset 50000, ends the body.
    res.set_chunked_content_provider("application/octet-stream",
                                     [&body](std::size_t offset, httplib::DataSink& sink) {
                                       if (offset < body.size())
                                         return sink.write(body.data() + offset, body.size() - offset);
                                       sink.done();
                                       return true;
                                     });
  });
  ASSERT_TRUE(host.Start());
  StartPlayer();
  ASSERT_NE(OpenScreen(), nullptr);
  Frame(kDt);
  Mgr::VersionCheck->DownloadApk(host.Url("/app.apk"), InstallPath());
  ASSERT_TRUE(StepUntil([&] { return DialogShows(); }, 40, kDt));
  // Said as it is: the host stated no length (not "a length of 0").
  EXPECT_EQ(DialogText(), engine::Format(VerCheckLang::Version_Update_Error(),
                                         {"received 50000 bytes; the host stated no length"}));
  // The log shows the unknown total as 0 although every byte arrived: without a stated length a
  // complete package cannot be told from a short one, so it is refused.
  EXPECT_TRUE(log.Contains("11111fileLength50000totalLength0"));
  EXPECT_FALSE(fs::exists(InstallPath()));
  EXPECT_TRUE(Installs().empty());
}

}  // namespace
}  // namespace quarle::testing
