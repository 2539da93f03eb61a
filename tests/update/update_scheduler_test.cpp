// The download scheduler of the version check: up to five slots and never more transfers in
// flight, one new download per frame, the progress and speed read-out, the list saved with
// header 0 while files arrive and in full only once the last file is in place, the
// mobile-data question, an update torn down while files are being stored, and a host that
// drops connections before it recovers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/crypto/md5.h"
#include "engine/text/composite_format.h"
#include "tests/support/worker_gate.h"
#include "tests/update/update_fixture.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

constexpr float kDt = 0.25f;

class UpdateSchedulerTest : public UpdateTest {};

TEST_F(UpdateSchedulerTest, FiveSlotsAtMostAndNeverMoreTransfersInFlight) {
  const struct {
    int bundles;  // the list also names the manifest bundle
    int inFlight;
  } cases[] = {{11, 5}, {2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bundles + 1) + " files");
    const tools::PackResult packed = PackRemote(Bundles(c.bundles), 5);
    ASSERT_EQ(static_cast<int>(packed.files.size()), c.bundles + 1);
    // Every first request is held long enough for all slots to be busy at once.
    Serve("/res/* 1 delay 800");
    WriteReply(Reply(5));
    StartPlayer();
    const auto check = RunCheck();
    ASSERT_TRUE(RawStepUntil([&] { return check->ended(); }, 20000, kDt));
    ASSERT_TRUE(check->done) << check->error;
    EXPECT_EQ(server->MaxInFlight("/res/"), c.inFlight);
    EXPECT_EQ(TotalHits(packed.files), c.bundles + 1);
    ExpectStoredAsRemote(packed);
    // No package list: it is looked for twice, the second time in place of the persistent one.
    EXPECT_EQ(log.Count("Load StreamingAssets Error:"), 2);
    EXPECT_TRUE(log.Contains("全部需要重新下载"));
    NextCase();
  }
}

TEST_F(UpdateSchedulerTest, TheSpeedIsTheTotalInTheFirstSecondThenTheGrowthOverEachSecond) {
  // Frames of 1/32 s: a pass that hands five files to the slots spans six frames, so the
  // first second has several passes and the update lasts more than three seconds.
  constexpr float kShortDt = 0.03125f;
  const tools::PackResult packed = PackRemote(Bundles(96, 0, 600), 5);
  Serve();
  WriteReply(Reply(5));
  StartPlayer();

  struct Pass {
    float time;
    std::uint64_t done, speed;
    std::string listHeader;  // of the persistent list at that moment, "" when none
  };
  std::vector<Pass> passes;
  Mgr::VersionCheck->onUpdateProgress = [&](const VersionCheckMgr::UpdateProgress& p) {
    if (p.complete) return;
    using VC = VersionCheckMgr;
    EXPECT_EQ(InfoText(), engine::Format(VerCheckLang::Version_Update(),
                                         {VC::getSizeString(p.doneBytes), VC::getSizeString(p.totalBytes),
                                          VC::getSizeString(p.bytesPerSecond)}));
    const std::string list = ReadFile(PersistentDir() / "ABFiles.txt");
    passes.push_back({player->time(), p.doneBytes, p.bytesPerSecond, list.substr(0, list.find('\n'))});
  };

  const auto check = RunCheck();
  std::optional<float> start;  // the frame in which the scheduler started
  int before = 0;
  for (int frame = 0; frame < 2000 && !check->ended(); ++frame) {
    Frame(kShortDt);
    if (!start && log.Contains("开始热更")) start = player->time();
    const int hits = TotalHits(packed.files);
    EXPECT_LE(hits - before, 1) << "more than one download started in the frame at " << player->time();
    before = hits;
  }
  ASSERT_TRUE(check->done) << check->error;
  ASSERT_TRUE(start);
  ASSERT_FALSE(passes.empty());

  // The read-out's rule, pass by pass: a second has passed when the time since the last
  // mark exceeds 1 s (the remainder carries over); until the first mark the speed is all
  // that is done, from then on the growth between the last two marks.
  double sinceMark = 0;
  float last = *start;
  std::uint64_t doneAtMark = 0, speed = 0;
  int marks = 0, firstSecondPasses = 0;
  for (const Pass& pass : passes) {
    sinceMark += pass.time - last;
    last = pass.time;
    if (marks == 0) speed = pass.done;
    if (sinceMark > 1.0) {
      sinceMark -= 1.0;
      speed = pass.done > doneAtMark ? pass.done - doneAtMark : 0;
      doneAtMark = pass.done;
      ++marks;
    } else if (marks == 0 && pass.done > 0) {
      ++firstSecondPasses;
    }
    EXPECT_EQ(pass.speed, speed) << "at " << pass.time - *start << " s";
  }
  EXPECT_GE(firstSecondPasses, 2) << "the first second showed the total done more than once";
  EXPECT_GE(marks, 3) << "the update lasted long enough to show the growth per second";
  EXPECT_EQ(passes.back().done, Mgr::VersionCheck->totalSizeVer);

  // While files arrive the list is saved with header 0, first at the second mark; the
  // complete list carries the remote version.
  const auto firstSave =
      std::find_if(passes.begin(), passes.end(), [](const Pass& p) { return !p.listHeader.empty(); });
  ASSERT_NE(firstSave, passes.end());
  EXPECT_EQ(firstSave->listHeader, "0|data-5");
  EXPECT_GT(firstSave->time - *start, 2.0f);
  EXPECT_EQ(ReadFile(PersistentDir() / "ABFiles.txt"), ReadFile(remote.Path() / "ABFiles.txt"));
}

TEST_F(UpdateSchedulerTest, OnMobileDataThePlayerIsAskedWithTheSizeStillToFetch) {
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
    WriteAppJson("1.0.3", "carrier");
    // Two files of 1.25 MiB to fetch, and one obtained for this version already.
    const std::string a(1310720, 'a'), b(1310720, 'b'), kept(4096, 'c');
    const auto md5 = [](const std::string& s) {
      return engine::Md5::ToHex(engine::Md5::Of(std::string_view(s)));
    };
    remote.Write("big/a.bin", a);
    remote.Write("big/b.bin", b);
    remote.Write("ABFiles.txt", "5|d\nbig/a.bin|" + md5(a) + "|1310720|False|5\nbig/b.bin|" + md5(b) +
                                    "|1310720|False|5\nbig/c.bin|" + md5(kept) + "|4096|False|5\n");
    data.Write("Android/big/c.bin", kept);
    data.Write("Android/ABFiles.txt", "3|d\nbig/c.bin|" + md5(kept) + "|4096|False|5\n");
    Serve();
    WriteReply(Reply(5));
    StartPlayer();
    const auto check = RunCheck();
    ASSERT_TRUE(StepToDialog(check, 200, kDt));
    EXPECT_EQ(DialogText(), engine::Format(VerCheckLang::Version_Update_Confirm_Content(), {"2.50M"}));
    EXPECT_NE(DialogText().find("2.50M"), std::string::npos);
    EXPECT_EQ(DialogTitle(), VerCheckLang::Version_Update_Confirm_Title());
    EXPECT_TRUE(CancelShown());
    EXPECT_TRUE(log.Contains("是数据流量"));
    for (int i = 0; i < 20; ++i) Frame(kDt);
    EXPECT_EQ(Hits("big/a.bin") + Hits("big/b.bin"), 0) << "nothing is fetched before the player agrees";

    if (confirm) {
      PressConfirm();
      ASSERT_TRUE(StepUntil([&] { return check->ended(); }, 200, kDt));
      EXPECT_TRUE(check->done) << check->error;
      EXPECT_EQ(ReadFile(PersistentDir() / "big/a.bin"), a);
      EXPECT_EQ(ReadFile(PersistentDir() / "big/b.bin"), b);
      EXPECT_EQ(Hits("big/c.bin"), 0);
      EXPECT_FALSE(player->quitRequested());
    } else {
      PressCancel();
      Frame(kDt);
      EXPECT_TRUE(player->quitRequested());
      EXPECT_FALSE(check->ended());
      EXPECT_EQ(Hits("big/a.bin") + Hits("big/b.bin"), 0);
    }
    NextCase();
  }
}

TEST_F(UpdateSchedulerTest, AnUpdateLargerThanTheFreeStorageIsToldBeforeAnythingIsFetched) {
  const std::string small(2048, 's');
  remote.Write("small.bin", small);
  remote.Write("ABFiles.txt",
               "5|d\nsmall.bin|" + engine::Md5::ToHex(engine::Md5::Of(std::string_view(small))) +
                   "|2048|False|5\nhuge.bin|0123456789abcdef0123456789abcdef|1000000000000000000|False|5\n");
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  const auto check = RunCheck();
  ASSERT_TRUE(StepToDialog(check, 200, kDt));
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Update_SaveError());
  EXPECT_TRUE(log.Contains("文件保存失败！！！！ABFiles.txt\n1000000000000002048 bytes to fetch"));
  // Confirm asks the storage again; it has not grown.
  PressConfirm();
  ASSERT_TRUE(StepUntil([&] { return DialogShows(); }, 20, kDt));
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Update_SaveError());
  ExpectParked(check, kDt);
  EXPECT_EQ(Hits("small.bin") + Hits("huge.bin"), 0);
}

TEST_F(UpdateSchedulerTest, ACompleteListThatCannotBeSavedIsToldAndRetriedUntilItIs) {
  PackPackage(Bundles(2, 9), 4);
  const tools::PackResult packed = PackRemote(Bundles(2), 5);
  // A folder where the list should be written.
  fs::create_directories(PersistentDir() / "ABFiles.txt");
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  const auto check = RunCheck();
  ASSERT_TRUE(StepToDialog(check, 200, kDt));
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Update_SaveError());
  EXPECT_TRUE(log.Contains("文件保存失败！！！！ABFiles.txt\n"));
  ExpectStoredAsRemote(packed);
  // The next start trusts the list: the check waits until it is stored.
  ExpectParked(check, kDt);
  EXPECT_TRUE(RegisteredUrl("res/b00.brund3d").empty());

  PressConfirm();
  fs::remove(PersistentDir() / "ABFiles.txt");
  ASSERT_TRUE(StepUntil([&] { return check->ended(); }, 40, kDt));
  EXPECT_TRUE(check->done) << check->error;
  EXPECT_EQ(ReadFile(PersistentDir() / "ABFiles.txt"), ReadFile(remote.Path() / "ABFiles.txt"));
  EXPECT_EQ(RegisteredUrl("res/b00.brund3d"), PersistentUrl("res/b00.brund3d"));
  EXPECT_EQ(TotalHits(packed.files), static_cast<int>(packed.files.size())) << "nothing is fetched twice";
}

// What lies in the persistent folder that is not a listed file: temporary files of writes.
// Files of `folder` that are neither listed nor the list; with `parts`, the part of a listed
// file and its info count as listed too (a download not yet in place).
std::vector<std::string> StrayFiles(const fs::path& folder, const tools::PackResult& packed, bool parts = false) {
  std::vector<std::string> stray;
  if (!fs::exists(folder)) return stray;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), folder).generic_string();
    const auto isListed = [&](const std::string& file) {
      return name == file || (parts && (name == file + ".part" || name == file + ".part.info"));
    };
    const bool listed = name == "ABFiles.txt" || std::any_of(packed.files.begin(), packed.files.end(),
                                                             [&](const auto& f) { return isListed(f.file); });
    if (!listed) stray.push_back(name);
  }
  return stray;
}

TEST_F(UpdateSchedulerTest, WhileFilesAreBeingStoredNothingCountsAsDoneAndTheListWaitsForTheLast) {
  const tools::PackResult packed = PackRemote(Bundles(3), 5);
  ASSERT_EQ(packed.files.size(), 4u);
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  std::size_t filesDone = 0;
  Mgr::VersionCheck->onUpdateProgress = [&](const VersionCheckMgr::UpdateProgress& p) {
    filesDone = p.filesDone;
  };
  WorkerGate gate(WorkerGate::Writes());
  const auto check = RunCheck();
  // Every file fetched and verified, every write held: four busy slots.
  ASSERT_TRUE(RawStepUntil([&] { return gate.Held() == 4; }, 2000, kDt));
  // Five seconds of frames: two list saves would be due if any file were in place.
  for (int frame = 0; frame < 20; ++frame) RawFrame(kDt);
  EXPECT_FALSE(check->ended());
  EXPECT_EQ(filesDone, 0u);
  EXPECT_FALSE(fs::exists(PersistentDir() / "ABFiles.txt")) << "a list saved while no file was stored";
  EXPECT_EQ(StrayFiles(PersistentDir(), packed, true), std::vector<std::string>{});
  for (const tools::ResourceFile& f : packed.files) EXPECT_EQ(server->Hits("/res/" + f.file), 1) << f.file;

  gate.Open();
  ASSERT_TRUE(StepUntil([&] { return check->ended(); }, 40, kDt));
  ASSERT_TRUE(check->done) << check->error;
  EXPECT_EQ(filesDone, 4u);
  ExpectStoredAsRemote(packed);
  EXPECT_EQ(StrayFiles(PersistentDir(), packed), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(PersistentDir() / "ABFiles.txt"), ReadFile(remote.Path() / "ABFiles.txt"));
}

TEST_F(UpdateSchedulerTest, AnUpdateTornDownWhileAFileIsStoredLeavesItWholeAndTheNextCheckFinishes) {
  const tools::PackResult packed = PackRemote(Bundles(4), 5);
  Serve();
  WriteReply(Reply(5));
  StartPlayer();
  // The first write is held; every later one passes.
  WorkerGate gate([writes = 0](const engine::WorkerJob& job) mutable {
    return WorkerGate::Writes()(job) && writes++ == 0;
  });
  RunCheck();
  ASSERT_TRUE(RawStepUntil([&] { return gate.Held() == 1; }, 2000, kDt));

  // The player goes, and with it the managers, the task tree, the scheduler and its slots.
  player.reset();
  Mgr::VersionCheck = nullptr;
  Mgr::Task = nullptr;
  log.Clear();

  // A new start runs a check of its own to the end while the old write is still held.
  StartPlayer();
  const auto check = RunCheck();
  ASSERT_TRUE(RawStepUntil([&] { return check->ended(); }, 4000, kDt));
  ASSERT_TRUE(check->done) << check->error;
  EXPECT_TRUE(log.Contains("全部需要重新下载"));
  EXPECT_EQ(gate.Held(), 1);
  ExpectStoredAsRemote(packed);

  // The old write lands (the same verified bytes) and its completion finds nobody waiting.
  gate.Open();
  for (int frame = 0; frame < 3; ++frame) Frame(kDt);
  ExpectStoredAsRemote(packed);
  EXPECT_EQ(StrayFiles(PersistentDir(), packed), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(PersistentDir() / "ABFiles.txt"), ReadFile(remote.Path() / "ABFiles.txt"));
}

TEST_F(UpdateSchedulerTest, AHostThatDropsConnectionsIsRetriedUntilEveryFileArrives) {
  PackPackage(Bundles(3, 9), 4);
  const tools::PackResult packed = PackRemote(Bundles(3), 5);
  Serve("/res/res/* 1-2 drop 500");
  WriteReply(Reply(5));
  StartPlayer();
  CheckToEnd(400, kDt);
  for (const tools::ResourceFile& f : packed.files) {
    EXPECT_EQ(Hits(f.file), f.file == "Android" ? 1 : 3) << f.file;
    EXPECT_EQ(RegisteredUrl(f.file), PersistentUrl(f.file)) << f.file;
  }
  ExpectStoredAsRemote(packed);
  EXPECT_EQ(log.Count("DownLoad Error:" + server->ResUrl() + "res/"), 6);
  EXPECT_FALSE(DialogShows()) << "two failures of a file tell nothing";
  EXPECT_EQ(ReadFile(PersistentDir() / "ABFiles.txt"), ReadFile(remote.Path() / "ABFiles.txt"));
}

}  // namespace
}  // namespace quarle::testing
