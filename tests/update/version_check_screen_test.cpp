// How the version check manager drives its screen: the loading phases (their log line, text
// and where the progress cover goes, at once or over their estimate), a new value stopping
// the fill still running, the version line, the error alert, and Close() removing the screen.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/update/update_fixture.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {
namespace {

using Phase = VersionCheckMgr::Phase;

// Frames of 1/16 s: exact in binary, so waits and tweens end on known frames.
constexpr float kDt = 0.0625f;

class VersionCheckScreenTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    StartPlayer();
    ui = OpenScreen();
    ASSERT_NE(ui, nullptr);
    Frame(kDt);
  }
  float Cover() const { return ui->progress->fillAmount(); }

  VersionCheckUI* ui = nullptr;
};

TEST_F(VersionCheckScreenTest, EachPhaseLogsItsNameAndMovesTheBarOverItsEstimate) {
  const struct {
    Phase phase;
    const char* name;
    std::optional<std::string> title;  // the information line afterwards; none: unchanged
    float coverAtOnce;                 // right after the call
    float progress;                    // where the bar ends
    float estimate;
  } cases[] = {
      {Phase::Initial, "Initial", VerCheckLang::CheckResInfo(), 1.0f, 0.1f, 0.3f},
      {Phase::InitResource, "InitResource", VerCheckLang::InitRes(), 0.9f, 0.3f, 0.3f},
      {Phase::PreloadData, "PreloadData", VerCheckLang::ConfigInit(), 0.7f, 0.6f, 3.0f},
      {Phase::PreloadAssets, "PreloadAssets", std::nullopt, 0.4f, 0.95f, 5.0f},
      {Phase::Finish, "Finish", std::nullopt, 0.0f, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = InfoText();
    log.Clear();
    Mgr::VersionCheck->SetPhase(c.phase);
    EXPECT_EQ(log.Count(std::string("Loading:, ") + c.name), 1);
    EXPECT_EQ(InfoText(), c.title.value_or(before));
    EXPECT_FLOAT_EQ(Cover(), c.coverAtOnce);
    if (c.estimate > 0) {
      Advance(c.estimate / 2, kDt);
      EXPECT_GT(Cover(), 1.0f - c.progress) << "still on its way half-way through the estimate";
      EXPECT_LT(Cover(), c.coverAtOnce);
    }
    Advance(c.estimate / 2 + 2 * kDt, kDt);
    EXPECT_NEAR(Cover(), 1.0f - c.progress, 1e-6f);
  }
}

TEST_F(VersionCheckScreenTest, ANewValueStopsTheFillStillRunning) {
  Mgr::VersionCheck->SetPhase(Phase::PreloadAssets);  // towards 0.95 over 5 s
  Advance(1.0f, kDt);
  Mgr::VersionCheck->SetValue(0.5f, true);
  EXPECT_FLOAT_EQ(Cover(), 0.5f);
  Advance(6.0f, kDt);
  EXPECT_FLOAT_EQ(Cover(), 0.5f);
  // Not at once: the default estimate of 0.3 s.
  Mgr::VersionCheck->SetValue(0.75f, false);
  EXPECT_FLOAT_EQ(Cover(), 0.5f);
  Advance(0.5f, kDt);
  EXPECT_NEAR(Cover(), 0.25f, 1e-6f);
}

TEST_F(VersionCheckScreenTest, TheVersionLineAddsTheResourceVersionWhenThereIsOne) {
  Mgr::VersionCheck->SetVersion(0);
  EXPECT_EQ(ui->txtVersion->text(), "1.0.3");
  Mgr::VersionCheck->SetVersion(37);
  EXPECT_EQ(ui->txtVersion->text(), "1.0.3.37");
  Mgr::VersionCheck->SetVersion(-1);
  EXPECT_EQ(ui->txtVersion->text(), "1.0.3");
}

TEST_F(VersionCheckScreenTest, AnErrorIsAnAlertWithoutTitle) {
  Mgr::VersionCheck->ShowError("磁盘已满");
  EXPECT_TRUE(DialogShows());
  EXPECT_EQ(DialogText(), "磁盘已满");
  EXPECT_EQ(DialogTitle(), "");
  EXPECT_FALSE(CancelShown());
  PressConfirm();
  Frame(kDt);
  EXPECT_FALSE(DialogShows());
}

TEST_F(VersionCheckScreenTest, CloseRemovesTheScreenAfterAPauseAndDisposeIsHarmlessAfterwards) {
  engine::GameObject* screen = ui->gameObject();
  const engine::ObjectRef<engine::GameObject> screenRef = screen;
  const auto closed = Run([] { return Mgr::VersionCheck->Close(); });
  // 0.3 s of game time: four frames of 1/16 s are not enough, the fifth is.
  for (int i = 0; i < 4; ++i) Frame(kDt);
  EXPECT_TRUE(screenRef);
  EXPECT_FALSE(closed->ended());
  Frame(kDt);
  EXPECT_TRUE(closed->done) << closed->error;
  EXPECT_FALSE(screenRef) << "destroyed at once, not at the end of a frame";
  EXPECT_FALSE(Mgr::VersionCheck->checkUI);
  // With no screen, the screen's setters do nothing.
  Mgr::VersionCheck->Dispose();
  Mgr::VersionCheck->SetPhase(Phase::Finish);
  Mgr::VersionCheck->ShowError("ignored");
  Frame(kDt);
  EXPECT_FALSE(Mgr::VersionCheck->checkUI);
}

}  // namespace
}  // namespace quarle::testing
