// One download slot against the resource host with scripted faults: digest mismatches and
// transport errors retried every 2 s with their message at the 3rd and 5th counted failure,
// counters that start again for a new file, storage failures told every time and retried
// after 3 s (a write the worker could not finish too), frames that go on while a body is
// stored, error pages never stored, and nothing but complete verified files under listed
// names.

#include "update/ab_down_load.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>

#include "engine/crypto/md5.h"
#include "engine/net/web_request.h"
#include "engine/text/composite_format.h"
#include "shell/app_setting.h"
#include "tasks/c_task_extension.h"
#include "tests/support/worker_gate.h"
#include "tests/update/update_fixture.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

// Frames of 0.25 s: an attempt's answer arrives one frame after its request (the body written
// to the part as it comes), and the part's digest a frame after the answer (taken on a worker,
// which also puts a matching file in place). The next request follows its pause after the
// failure is known: the answer's frame for a transport error or a part that cannot be
// written, the digest's for a mismatch.
constexpr float kDt = 0.25f;
constexpr float kToAnswer = kDt;
constexpr float kToDigest = 2 * kDt;

class ABDownLoadTest : public UpdateTest {
 protected:
  // A remote copy of one bundle; its list entry as the scheduler hands it to a slot.
  ABResFile PackOne(const std::string& bundlePath = "Res/B00", int version = 5, int bytes = 3000) {
    const tools::PackResult packed = PackRemote({{bundlePath, Bundles(1, 0, bytes)[0].text}}, version);
    for (const tools::ResourceFile& f : packed.files)
      if (f.file == FileOf(bundlePath)) return {f.file, f.md5, f.size, false, version};
    ADD_FAILURE() << "no " << FileOf(bundlePath) << " in the pack";
    return {};
  }
  void Begin(const std::string& faults = "") {
    Serve(faults);
    StartPlayer();
    ASSERT_NE(OpenScreen(), nullptr);
    Frame(kDt);
    slot = ABDownLoad::Create(server->ResUrl());
  }
  void Start(const ABResFile& file) { CTaskExtension::Run(slot->DownloadAsync(file, false)); }

  // Steps frames until `file` has had `attempts` requests, calling `onFrame` after each
  // frame; returns the game time at which each request was sent.
  std::vector<float> StepAttempts(const std::string& file, int attempts,
                                  const std::function<void()>& onFrame = {}) {
    std::vector<float> sent;
    const auto note = [&] {
      for (int hits = Hits(file); static_cast<int>(sent.size()) < hits;) sent.push_back(player->time());
    };
    note();
    for (int frame = 0; frame < 400 && static_cast<int>(sent.size()) < attempts; ++frame) {
      Frame(kDt);
      note();
      if (onFrame) onFrame();
    }
    EXPECT_EQ(static_cast<int>(sent.size()), attempts) << "attempts within the frame budget";
    return sent;
  }
  // The listed file under the persistent folder and what else lies beside it.
  fs::path Stored(const std::string& file) const { return PersistentDir() / file; }
  std::vector<std::string> FilesBeside(const std::string& file) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Stored(file).parent_path(), ec))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string RemoteBytes(const std::string& file) const { return ReadFile(remote.Path() / file); }
  // Nothing lies beside the listed file but the part of its download and the part's info.
  void ExpectOnlyItsPartBeside(const std::string& file) const {
    const std::string name = Stored(file).filename().string();
    for (const std::string& beside : FilesBeside(file))
      EXPECT_TRUE(beside == name || beside == name + ".part" || beside == name + ".part.info") << beside;
  }

  std::shared_ptr<ABDownLoad> slot;
};

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

TEST_F(ABDownLoadTest, ASlotThatNeverDownloadedIsFreeAndReportsNoBytes) {
  const ABResFile file = PackOne();
  Begin("/res/" + file.File + " 1 delay 300");
  EXPECT_TRUE(slot->IsCanDownload());
  EXPECT_FALSE(slot->IsDownload());
  EXPECT_EQ(slot->ByteDownloaded(), 0u);
  EXPECT_TRUE(slot->Data().empty());

  Start(file);
  // Sent, nothing received yet: busy, and still no bytes.
  EXPECT_FALSE(slot->IsCanDownload());
  EXPECT_EQ(slot->ByteDownloaded(), 0u);

  ASSERT_TRUE(StepUntil([&] { return slot->IsDownload(); }, 10, kDt));
  EXPECT_TRUE(slot->IsCanDownload());
  EXPECT_EQ(slot->ByteDownloaded(), file.Size);
  EXPECT_EQ(slot->Data().size(), file.Size) << "a small body is kept in memory";
}

TEST_F(ABDownLoadTest, AFileInSubFoldersIsStoredUnderItsListedNameAndNothingElse) {
  const ABResFile file = PackOne("UI/Deep/Er/Login");
  ASSERT_EQ(file.File, "ui/deep/er/login.brund3d");
  Begin();
  Start(file);
  ASSERT_TRUE(StepUntil([&] { return slot->IsDownload(); }, 10, kDt));
  EXPECT_EQ(ReadFile(Stored(file.File)), RemoteBytes(file.File));
  EXPECT_EQ(FilesBeside(file.File), std::vector<std::string>{"login.brund3d"}) << "no temporary file is left";
  EXPECT_EQ(slot->downErrorNum, 0);
  EXPECT_EQ(Hits(file.File), 1);
}

TEST_F(ABDownLoadTest, AnUpperCaseDigestIsRetriedEveryTwoSecondsWithTheMessageAtEveryThirdAttempt) {
  ABResFile file = PackOne();
  const std::string actual = file.MD5;
  file.MD5 = Upper(actual);
  Begin();
  // A dialog that is already open takes no second message: the first mismatch message is
  // dropped while it shows.
  Mgr::VersionCheck->ShowError("an earlier message");
  Start(file);

  const std::string mismatch = engine::Format(VerCheckLang::Version_Update_MD5Error(), {file.File});
  std::vector<std::pair<int, std::string>> shown;  // attempt, text
  const std::vector<float> sent = StepAttempts(file.File, 10, [&] {
    if (!DialogShows()) return;
    const int attempts = Hits(file.File);
    if (DialogText() == "an earlier message") {
      if (attempts <= 4) return;  // kept open over the third attempt's answer
    } else {
      shown.emplace_back(attempts, DialogText());
      EXPECT_EQ(DialogTitle(), "");
      EXPECT_FALSE(CancelShown());
    }
    PressConfirm();
  });

  ASSERT_EQ(sent.size(), 10u);
  for (std::size_t i = 1; i < sent.size(); ++i)
    EXPECT_FLOAT_EQ(sent[i] - sent[i - 1], kToDigest + 2.0f) << "attempt " << i + 1;
  EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{6, mismatch}, {9, mismatch}}));
  EXPECT_EQ(log.Count("文件MD5值错误 配置MD5:" + file.MD5 + "  实际下载MD5:" + actual), 9);
  EXPECT_FALSE(fs::exists(Stored(file.File)));
  EXPECT_FALSE(slot->IsCanDownload()) << "a retrying slot stays busy";
}

TEST_F(ABDownLoadTest, TransportErrorsAreRetriedEveryTwoSecondsWithTheMessageAtTheFifth) {
  for (const char* fault : {"status 503", "drop 700"}) {
    SCOPED_TRACE(fault);
    const ABResFile file = PackOne();
    ASSERT_GT(file.Size, 700u);
    Begin("/res/" + file.File + " 1-5 " + fault);
    // An older copy under the listed name stays whole until the new one is verified.
    fs::create_directories(Stored(file.File).parent_path());
    std::ofstream(Stored(file.File)) << "the bundle of the last version";
    Start(file);

    const std::string url = server->ResUrl() + file.File;
    std::vector<int> counters;
    int shownAt = 0;
    const std::vector<float> sent = StepAttempts(file.File, 6, [&] {
      if (DialogShows() && shownAt == 0) {
        shownAt = Hits(file.File);
        EXPECT_EQ(DialogText(), engine::Format(VerCheckLang::Version_Update_Error(), {file.File}));
        PressConfirm();
      }
      if (counters.empty() || counters.back() != slot->downErrorNum) counters.push_back(slot->downErrorNum);
      EXPECT_EQ(ReadFile(Stored(file.File)), "the bundle of the last version");
      EXPECT_EQ(FilesBeside(file.File), std::vector<std::string>{"b00.brund3d"});
    });
    ASSERT_TRUE(StepUntil([&] { return slot->IsDownload(); }, 10, kDt));

    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_FLOAT_EQ(sent[i] - sent[i - 1], kToAnswer + 2.0f);
    // The fifth failure is counted at once; its message comes after the pause, when the
    // sixth attempt is under way, and the counter starts again from 0.
    EXPECT_EQ(shownAt, 6);
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(log.Count("DownLoad Error:" + url + "  "), 5);
    EXPECT_EQ(ReadFile(Stored(file.File)), RemoteBytes(file.File));
    EXPECT_EQ(FilesBeside(file.File), std::vector<std::string>{"b00.brund3d"});

    NextCase();
  }
}

TEST_F(ABDownLoadTest, ANewFileStartsWithCleanCountersWhileRetriesKeepThem) {
  const tools::PackResult packed = PackRemote(Bundles(2), 5);
  const auto entry = [&](const std::string& name) {
    for (const tools::ResourceFile& f : packed.files)
      if (f.file == name) return ABResFile{f.file, f.md5, f.size, false, 5};
    return ABResFile{};
  };
  const ABResFile a = entry("res/b00.brund3d");
  const ABResFile b = entry("res/b01.brund3d");
  ASSERT_FALSE(a.MD5.empty() || b.MD5.empty());
  Begin("/res/" + a.File + " 1-4 status 503\n/res/" + b.File + " 1 status 503\n");

  Start(a);
  StepAttempts(a.File, 5);
  ASSERT_TRUE(StepUntil([&] { return slot->IsDownload(); }, 10, kDt));
  EXPECT_EQ(slot->downErrorNum, 4) << "four failures of the same file are counted together";

  // The fifth failure in a row, but of another file: no message.
  Start(b);
  StepAttempts(b.File, 2);
  EXPECT_EQ(slot->downErrorNum, 1);
  EXPECT_FALSE(DialogShows());
  ASSERT_TRUE(StepUntil([&] { return slot->IsDownload(); }, 10, kDt));
  EXPECT_EQ(ReadFile(Stored(b.File)), RemoteBytes(b.File));
}

TEST_F(ABDownLoadTest, AStorageFailureIsToldEveryTimeAndRetriedAfterThreeSeconds) {
  const ABResFile file = PackOne("UI/Login");
  Begin();
  // A file where the bundle's folder should be: the part cannot be made, so nothing is fetched.
  fs::create_directories(PersistentDir());
  std::ofstream(PersistentDir() / "ui") << "not a folder";
  Start(file);

  const std::string failure = "文件保存失败！！！！" + file.File + "\n";
  int shown = 0;
  std::vector<float> failed;  // game time of each failure
  for (int frame = 0; frame < 100 && failed.size() < 3; ++frame) {
    Frame(kDt);
    while (static_cast<int>(failed.size()) < log.Count(failure)) failed.push_back(player->time());
    if (!DialogShows()) continue;
    ++shown;
    EXPECT_EQ(DialogText(), VerCheckLang::Version_Update_SaveError());
    PressConfirm();
  }
  ASSERT_EQ(failed.size(), 3u);
  for (std::size_t i = 1; i < failed.size(); ++i) EXPECT_FLOAT_EQ(failed[i] - failed[i - 1], kToAnswer + 3.0f);
  EXPECT_EQ(shown, 3) << "told after each failed attempt";
  EXPECT_EQ(Hits(file.File), 0);
  EXPECT_EQ(slot->saveErrorNum, 0);
  EXPECT_EQ(slot->downErrorNum, 0);

  // Storage that heals takes the next attempt's file.
  fs::remove(PersistentDir() / "ui");
  ASSERT_TRUE(StepUntil([&] { return slot->IsDownload(); }, 30, kDt));
  EXPECT_EQ(Hits(file.File), 1) << "fetched once, when it could be stored";
  EXPECT_EQ(ReadFile(Stored(file.File)), RemoteBytes(file.File));
}

TEST_F(ABDownLoadTest, FramesGoOnWhileALargeBodyIsStoredAndTheSlotStaysBusyUntilItIsInPlace) {
  const ABResFile file = PackOne("Res/B00", 5, 2 << 20);
  ASSERT_GT(file.Size, 1u << 20);
  Begin();
  fs::create_directories(Stored(file.File).parent_path());
  std::ofstream(Stored(file.File)) << "the bundle of the last version";
  WorkerGate gate(WorkerGate::Writes());
  Start(file);
  // The body arrives and its digest matches; its write waits at the gate.
  ASSERT_TRUE(RawStepUntil([&] { return gate.Held() == 1; }, 2000, kDt));

  const int frameHeld = player->frameCount();
  for (int frame = 0; frame < 40; ++frame) {
    RawFrame(kDt);
    ASSERT_EQ(gate.Held(), 1);
    EXPECT_FALSE(slot->IsCanDownload()) << "a slot storing its file is busy";
    EXPECT_FALSE(slot->IsDownload());
    ASSERT_NE(slot->request, nullptr);
    EXPECT_EQ(slot->ByteDownloaded(), file.Size) << "the scheduler counts its bytes as in flight";
  }
  EXPECT_EQ(player->frameCount(), frameHeld + 40);
  EXPECT_EQ(ReadFile(Stored(file.File)), "the bundle of the last version");
  ExpectOnlyItsPartBeside(file.File);

  gate.Open();
  Frame(kDt);
  EXPECT_TRUE(slot->IsDownload()) << "in place at the first frame after the write";
  EXPECT_TRUE(slot->IsCanDownload());
  EXPECT_EQ(ReadFile(Stored(file.File)), RemoteBytes(file.File));
  EXPECT_EQ(FilesBeside(file.File), std::vector<std::string>{"b00.brund3d"});
  EXPECT_EQ(Hits(file.File), 1);
  EXPECT_EQ(log.Count("文件保存失败"), 0);
}

// Writes of more than `bytes` bytes to any file of this process fail with EFBIG while it
// lives (the soft limit only; signals of the limit are ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = nullptr;
};

TEST_F(ABDownLoadTest, AWriteCutShortByTheFileSizeLimitTakesTheSaveFailurePathAndKeepsTheOldCopy) {
  const struct {
    const char* name;
    int bytes;           // of the bundle's text
    std::string written;  // what the failed write was writing
    float toFailure;     // from the request to the failure being known
    bool resumes;        // the part keeps what was written, and the next attempt continues it
  } cases[] = {
      // Kept in memory, stored by the worker that takes its digest.
      {"a small bundle", 3000, "", kToDigest, false},
      // Written to its part as it arrives.
      {"a large bundle", 600000, ".part", kToAnswer, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ABResFile file = PackOne("Res/B00", 5, c.bytes);
    ASSERT_GT(file.Size, 1000u);
    Begin();
    fs::create_directories(Stored(file.File).parent_path());
    std::ofstream(Stored(file.File)) << "the bundle of the last version";
    const std::string failure = "文件保存失败！！！！" + file.File + "\ncannot write " +
                                AppSetting::PersistentDataPath() + file.File + c.written + ": " +
                                std::strerror(EFBIG);
    std::vector<float> sent;
    int shown = 0;
    {
      const FileSizeLimit limit(1000);
      Start(file);
      // The write stops at the limit; the next attempt follows the 3 s pause.
      sent = StepAttempts(file.File, 2, [&] {
        if (!DialogShows()) return;
        ++shown;
        EXPECT_EQ(DialogText(), VerCheckLang::Version_Update_SaveError());
        PressConfirm();
      });
      EXPECT_EQ(log.Count(failure), 1);
      EXPECT_EQ(shown, 1);
      EXPECT_FALSE(slot->IsCanDownload());
      EXPECT_EQ(slot->saveErrorNum, 0);
      EXPECT_EQ(ReadFile(Stored(file.File)), "the bundle of the last version");
      if (c.resumes) {
        ExpectOnlyItsPartBeside(file.File);
      } else {
        EXPECT_EQ(FilesBeside(file.File), std::vector<std::string>{"b00.brund3d"}) << "the cut temporary file is left";
      }
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FLOAT_EQ(sent[1] - sent[0], c.toFailure + 3.0f);
    // A small bundle: the attempt under way when the limit went stores it. A large one: that
    // attempt was cut at the limit too, and the next continues the part from its 1000th byte.
    ASSERT_TRUE(StepUntil([&] { return slot->IsDownload(); }, 30, kDt));
    EXPECT_EQ(ReadFile(Stored(file.File)), RemoteBytes(file.File));
    EXPECT_EQ(FilesBeside(file.File), std::vector<std::string>{"b00.brund3d"});
    EXPECT_EQ(Hits(file.File), c.resumes ? 3 : 2);
    if (c.resumes) {
      const std::vector<std::string> lines = ServerLines();
      ASSERT_FALSE(lines.empty());
      EXPECT_NE(lines.back().find(" 206 " + std::to_string(file.Size - 1000) + " "), std::string::npos)
          << lines.back();
    }
    NextCase();
  }
}

TEST_F(ABDownLoadTest, AnErrorPageIsNeverStoredEvenWhenItsDigestIsTheListedOne) {
  const struct {
    const char* name;
    std::string faults;
    std::string file;
  } cases[] = {
      {"a missing file (404)", "", "res/missing.brund3d"},
      {"a redirect answer (302)", "/res/res/b00.brund3d * status 302", "res/b00.brund3d"},
      {"a server error (500)", "/res/res/b00.brund3d * status 500", "res/b00.brund3d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PackOne();
    Begin(c.faults);
    // What the host answers in place of the bundle, and a list that vouches for exactly it.
    auto page = engine::WebRequest::Get(server->ResUrl() + c.file);
    page->Send();
    ASSERT_TRUE(StepUntil([&] { return page->isDone(); }, 5, kDt));
    const std::string pageDigest =
        engine::Md5::ToHex(engine::Md5::Of(std::span<const std::uint8_t>(page->data())));

    Start({c.file, pageDigest, page->data().size(), false, 5});
    StepAttempts(c.file, 3);  // the page itself, the slot's attempt and its retry
    EXPECT_FALSE(slot->IsDownload());
    EXPECT_FALSE(fs::exists(Stored(c.file)));
    EXPECT_EQ(log.Count("DownLoad Error:" + server->ResUrl() + c.file + "  "), 1);

    NextCase();
  }
}

}  // namespace
}  // namespace quarle::testing
