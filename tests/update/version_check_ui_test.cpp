// The version check screen on the sample game's template: what the template binds, the
// creation state per edition, and the one dialog with its scale animations stepped frame
// by frame.

#include "update/version_check_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/document.h"
#include "engine/core/object.h"
#include "engine/io/player_prefs.h"
#include "engine/io/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tasks/c_task_extension.h"
#include "tests/update/screen_fixture.h"
#include "ui/extension_methods.h"

namespace quarle::testing {
namespace {

using engine::GameObject;

// "Confirm/BtnConfirm/Text" for an object under `root`; "" for the root, "?" outside it.
std::string PathUnder(const GameObject* root, const GameObject* object) {
  // From Text, the path grows as "Text", "BtnConfirm/Text", "Confirm/BtnConfirm/Text". The loop
  // stops on reaching the root, before its own name is added, and a walk that passes the topmost
  // parent ends on null.
  std::string path;
  for (const GameObject* o = object; o != root; o = o->parent()) {
    if (o == nullptr) return "?";
    path = path.empty() ? o->name() : o->name() + "/" + path;
  }
  return path;
}

// Opens the screen for each test and keeps it for the helpers. Open() fills in `screen` but only
// returns the component, so a test must assign `ui` itself before it calls PanelScale().
class VersionCheckUITest : public ScreenTest {
 protected:
  VersionCheckUI* Open() {
    screen = engine::Resources::Instantiate("VersionCheck/VersionCheckUI");
    // An ASSERT cannot be used in a function that returns a value, so a missing template is
    // recorded here and handed on as null for the caller's own ASSERT_NE to stop on.
    EXPECT_NE(screen, nullptr) << "the sample game has no screen template";
    return screen != nullptr ? screen->GetComponent<VersionCheckUI>() : nullptr;
  }

  // Every referenced field with the object it names, and the template path it must name.
  struct Bound {
    const char* field;
    const GameObject* object;
    const char* path;
  };
  static std::vector<Bound> Fields(const VersionCheckUI& ui) {
    // An unset reference becomes null instead of being followed, so the tests can report the
    // unbound field by name. goConfirm refers to an object, not a component, and is read with
    // Get() below.
    auto of = [](const auto& ref) -> const GameObject* { return ref ? ref->gameObject() : nullptr; };
    return {
        {"sliderProg", of(ui.sliderProg), "Progress"},
        {"downloadSlider", of(ui.downloadSlider), "DownloadSlider"},
        {"txtInfo", of(ui.txtInfo), "TxtInfo"},
        {"goConfirm", ui.goConfirm.Get(), "Confirm"},
        {"txtConfirmTitle", of(ui.txtConfirmTitle), "Confirm/Title"},
        {"txtConfirmContent", of(ui.txtConfirmContent), "Confirm/Content"},
        {"btnConfirm", of(ui.btnConfirm), "Confirm/BtnConfirm"},
        {"btnCancel", of(ui.btnCancel), "Confirm/BtnCancel"},
        {"btnConfirmText", of(ui.btnConfirmText), "Confirm/BtnConfirm/Text"},
        {"btnCancelText", of(ui.btnCancelText), "Confirm/BtnCancel/Text"},
        {"progress", of(ui.progress), "Progress/Cover"},
        {"txtVersion", of(ui.txtVersion), "TxtVersion"},
        {"txtTip", of(ui.txtTip), "TxtTip"},
        {"imgBG", of(ui.imgBG), "BG"},
    };
  }

  float PanelScale() const { return ui->goConfirm->transform()->localScale().x; }

  GameObject* screen = nullptr;
  VersionCheckUI* ui = nullptr;
};

TEST_F(VersionCheckUITest, TheSampleTemplateBindsEveryFieldAndStartsWithAFullBarAndTheDialogHidden) {
  StartPlayer();
  ui = Open();
  ASSERT_NE(ui, nullptr);
  for (const Bound& b : Fields(*ui)) {
    ASSERT_NE(b.object, nullptr) << b.field << " is not bound";
    EXPECT_EQ(PathUnder(screen, b.object), b.path) << b.field;
  }

  EXPECT_FLOAT_EQ(ui->sliderProg->value(), 1);
  // This image covers the bar, and the manager fills it with 1 minus the progress: 1 stands for no
  // progress, 0.25 for a progress of 0.75.
  EXPECT_FLOAT_EQ(ui->progress->fillAmount(), 1);
  EXPECT_EQ(ui->progress->type(), engine::ImageType::Filled);
  EXPECT_EQ(ui->progress->fillMethod(), engine::FillMethod::Horizontal);
  EXPECT_FALSE(ui->downloadSlider->gameObject()->activeSelf());
  EXPECT_TRUE(ui->goConfirm->activeSelf()) << "the panel is hidden by its scale, not deactivated";
  EXPECT_FALSE(ui->IsConfirmShowing());
  EXPECT_EQ(ui->goConfirm->transform()->localScale(), engine::Vector3::zero());
  EXPECT_TRUE(ui->txtTip->gameObject()->activeSelf());
}

TEST_F(VersionCheckUITest, ACopyOfTheScreenPointsEveryFieldIntoTheCopy) {
  StartPlayer();
  ui = Open();
  ASSERT_NE(ui, nullptr);
  // The copy is made from the live screen, whose references are already bound. One that was not
  // redirected leads outside the copy, and PathUnder then answers "?" instead of the template
  // path.
  GameObject* copy = GameObject::Instantiate(screen);
  auto* copied = copy->GetComponent<VersionCheckUI>();
  ASSERT_NE(copied, nullptr);
  for (const Bound& b : Fields(*copied)) {
    ASSERT_NE(b.object, nullptr) << b.field;
    EXPECT_EQ(PathUnder(copy, b.object), b.path) << b.field << " still points into the original";
  }
  bool confirmed = false;
  copied->Confirm([&] { confirmed = true; }, nullptr, "copy", "", true);
  EXPECT_TRUE(copied->IsConfirmShowing());
  EXPECT_FALSE(ui->IsConfirmShowing()) << "the copy's dialog is its own";
  // Pressing the copy's own button also shows that its click handler serves the copy. The action
  // runs only after the scale-out, hence the stepping.
  copied->btnConfirm->Press();
  ASSERT_TRUE(StepUntil([&] { return confirmed; }));
}

TEST_F(VersionCheckUITest, EachEditionShowsItsLogoAndTip) {
  StartPlayer();
  struct Case {
    EPlatformType type;
    bool logo, logoCN, logoTT, logoVN, tip;
  };
  // OWN_IOS has no row: the template's own choice (Logo only) stays.
  const Case cases[] = {
      {EPlatformType::AccountPwd, false, true, false, false, true},
      {EPlatformType::OWN_WEBGL, false, true, false, false, true},
      {EPlatformType::OWN_BRELLING, false, true, false, false, true},
      {EPlatformType::OWN_GP, true, false, false, false, false},
      {EPlatformType::OWN_TAPTAP, false, false, true, false, true},
      {EPlatformType::OWN_ORVANE, false, false, true, false, true},
      {EPlatformType::OWN_LUMARO, false, false, false, true, true},
      {EPlatformType::OWN_IOS, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    // The edition has to be set before Open(), because the screen picks its logo and tip while it
    // is being created.
    testing_seams::OverridePlatformType(c.type);
    ui = Open();
    ASSERT_NE(ui, nullptr);
    auto active = [&](const char* name) {
      // activeSelf reads the object's own switch, so the result does not depend on whether its
      // parents are active. `screen` is looked up at each call and is therefore the one opened for
      // this case.
      return screen->transform()->Find(name)->gameObject()->activeSelf();
    };
    const std::string edition = EPlatformTypeName(c.type);
    EXPECT_EQ(active("Logo"), c.logo) << edition;
    EXPECT_EQ(active("Logo_CN"), c.logoCN) << edition;
    EXPECT_EQ(active("Logo_TT"), c.logoTT) << edition;
    EXPECT_EQ(active("Logo_VN"), c.logoVN) << edition;
    EXPECT_EQ(ui->txtTip->gameObject()->activeSelf(), c.tip) << edition;
    // No frame is stepped in this loop, so the screen is removed on the spot and the next edition
    // starts without it.
    engine::Object::DestroyImmediate(screen);
  }
}

TEST_F(VersionCheckUITest, AnAlertShowsTheConfirmButtonOnlyAndADialogBoth) {
  struct Case {
    bool isAlert;
    int storedLang;  // -1: none (the sample's system language is Simplified Chinese)
    const char* title;
    const char* confirmLabel;
    const char* cancelLabel;
  };
  // The alert row expects a cancel label too: both buttons get their text in either mode, and only
  // the cancel button's active state tells an alert from a dialog.
  const Case cases[] = {
      {true, -1, "错误提示", "确定", "取消"},
      {false, -1, "", "确定", "取消"},
      {false, 2, "Download", "OK", "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("isAlert ") + (c.isAlert ? "true" : "false") + ", ELangType " +
                 std::to_string(c.storedLang));
    // The last case expects English labels after two cases with Chinese ones in the same process,
    // so the language state is cleared before each player starts.
    VerCheckLang::ResetForTests();
    StartPlayer();
    // Stored after the player has started and before the screen opens, so the choice is in place
    // for whatever the screen reads.
    if (c.storedLang != -1) engine::PlayerPrefs::SetInt("ELangType", c.storedLang);
    ui = Open();
    ASSERT_NE(ui, nullptr);
    Frame();
    ui->Confirm([] {}, [] {}, "内容", c.title, c.isAlert);

    EXPECT_TRUE(ui->IsConfirmShowing());
    EXPECT_EQ(ui->txtConfirmTitle->text(), c.title);
    EXPECT_EQ(ui->txtConfirmContent->text(), "内容");
    EXPECT_EQ(ui->btnConfirmText->text(), c.confirmLabel);
    EXPECT_EQ(ui->btnCancelText->text(), c.cancelLabel);
    // activeInHierarchy also needs the panel above the button to be active, while the cancel
    // button below is judged by its own switch alone.
    EXPECT_TRUE(ui->btnConfirm->gameObject()->activeInHierarchy());
    EXPECT_EQ(ui->btnCancel->gameObject()->activeSelf(), !c.isAlert);

    Frames(10);
    EXPECT_FLOAT_EQ(PanelScale(), 1) << "scaled in";
    StopPlayer();
  }
}

TEST_F(VersionCheckUITest, TheScaleInOvershootsBeforeSettlingAtOne) {
  StartPlayer();
  ui = Open();
  ASSERT_NE(ui, nullptr);
  Frame();
  ui->Confirm(nullptr, nullptr, "c", "t", true);
  // The overshoot is brief, so the largest of eight frames is kept; an easing that never passes 1
  // would fail here. The ninth frame must give exactly 1, which is why Frames(10) is enough
  // elsewhere to get past the scale-in.
  float largest = 0;
  for (int i = 0; i < 8; ++i) {
    Frame();
    largest = std::max(largest, PanelScale());
  }
  EXPECT_GT(largest, 1.0f) << "ScaleIn eases with OutBack";
  Frame();
  EXPECT_FLOAT_EQ(PanelScale(), 1);
}

// Two failures of one frame, reported from a task body as the version check reports them.
CTask<void> ReportTwice(VersionCheckUI* ui, std::vector<std::string>* ran) {
  // Nothing is awaited between the two calls, so the second finds the first dialog still showing.
  // The lambdas copy the pointer because they may run after this body has ended; the vector it
  // points to has to outlive them.
  ui->Confirm([ran] { ran->push_back("first confirm"); }, [ran] { ran->push_back("first cancel"); }, "first",
              "A", false);
  ui->Confirm([ran] { ran->push_back("second confirm"); }, [ran] { ran->push_back("second cancel"); },
              "second", "B", true);
  // The body awaits nothing; this statement is what makes it a coroutine.
  co_return;
}

TEST_F(VersionCheckUITest, ASecondRequestWhileTheDialogShowsIsDroppedWithItsActions) {
  StartPlayer();
  ui = Open();
  ASSERT_NE(ui, nullptr);
  std::vector<std::string> ran;
  // The checks below follow without a frame in between, so they rely on Run having taken the body
  // through both requests by the time it returns.
  CTaskExtension::Run(ReportTwice(ui, &ran));
  EXPECT_EQ(ui->txtConfirmContent->text(), "first");
  EXPECT_EQ(ui->txtConfirmTitle->text(), "A");
  EXPECT_TRUE(ui->btnCancel->gameObject()->activeSelf()) << "the dropped alert changed nothing";

  Frames(10);
  EXPECT_FLOAT_EQ(PanelScale(), 1) << "the scale-in started from a task body ran";
  ui->btnCancel->Press();
  ASSERT_TRUE(StepUntil([&] { return !ran.empty(); }));
  // The extra frames give the second request time to show up, should it have been queued instead
  // of dropped.
  Frames(10);
  EXPECT_EQ(ran, std::vector<std::string>{"first cancel"});
  EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(VersionCheckUITest, AButtonRunsItsActionOnceTheDialogHasScaledOutWhateverIsClickedMeanwhile) {
  struct Case {
    const char* button;
    const char* expected;
  };
  for (const Case& c : {Case{"confirm", "confirm"}, Case{"cancel", "cancel"}}) {
    SCOPED_TRACE(c.button);
    StartPlayer();
    ui = Open();
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> ran;
    // Neither a scale nor a time can be -1 here, so an action that never ran cannot pass the
    // checks below by accident.
    float ranAtScale = -1;
    float ranAt = -1;
    auto record = [&](const char* what) {
      // `what` is copied because it is a parameter of `record` and gone once that returns. The
      // other names are locals of this loop pass and outlive the dialog's actions.
      return [&, what] {
        ran.push_back(what);
        ranAtScale = PanelScale();
        ranAt = player->time();
      };
    };
    ui->Confirm(record("confirm"), record("cancel"), "c", "t", false);
    Frames(10);  // past the scale-in
    ASSERT_FLOAT_EQ(PanelScale(), 1);

    const float pressedAt = player->time();
    (std::string(c.button) == "confirm" ? ui->btnConfirm : ui->btnCancel)->Press();
    EXPECT_TRUE(ran.empty()) << "the action waits for the scale-out";
    Frames(2);  // clicks on the shrinking panel: a double click, then the other button
    ui->btnConfirm->Press();
    ui->btnCancel->Press();
    ASSERT_TRUE(StepUntil([&] { return !ran.empty(); }, 30));
    EXPECT_EQ(ran, std::vector<std::string>{c.expected});
    // The lower bound allows for rounding in the summed frame times. The upper one allows two
    // frames more, since the action can only run when a frame is stepped.
    EXPECT_GE(ranAt - pressedAt, 0.3f - 1e-4f) << "ScaleOut takes 0.3 s";
    EXPECT_LT(ranAt - pressedAt, 0.3f + 2 * kDt);
    EXPECT_FLOAT_EQ(ranAtScale, 0) << "the panel is hidden before the action runs";
    EXPECT_FALSE(ui->IsConfirmShowing());

    // Closed, the dialog takes the next request.
    ui->Confirm(nullptr, nullptr, "next", "", true);
    EXPECT_EQ(ui->txtConfirmContent->text(), "next");
    Frames(10);
    // The second dialog has no actions of its own, so a count above one would mean that opening it
    // had run an answered request's action again.
    EXPECT_EQ(ran.size(), 1u);
    StopPlayer();
  }
}

TEST_F(VersionCheckUITest, AScreenDestroyedDuringTheScaleOutRunsNoAction) {
  StartPlayer();
  ui = Open();
  ASSERT_NE(ui, nullptr);
  bool ran = false;
  ui->Confirm([&] { ran = true; }, nullptr, "c", "t", true);
  Frames(10);
  ui->btnConfirm->Press();
  Frames(2);
  // The screen goes two frames into the scale-out, while the action is still waiting. The ten
  // frames that follow would be enough for it to run, and the empty error log shows that the
  // interrupted wait ended quietly.
  engine::Object::Destroy(screen);
  Frames(10);
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(VersionCheckUITest, WithoutTheUIRootAndTheTaskPumpTheDialogShowsAndClosesAtOnce) {
  // The false leaves out the UI root that animates the panel, and the next line takes away the
  // task pump. No frame is stepped in this test: the full scale, the action and the closing must
  // all happen inside the calls themselves.
  StartPlayer(SourceDir() / "samples/demo", false);
  Mgr::Task = nullptr;
  ui = Open();
  ASSERT_NE(ui, nullptr);
  bool confirmed = false;
  ui->Confirm([&] { confirmed = true; }, nullptr, "c", "t", true);
  EXPECT_FLOAT_EQ(PanelScale(), 1);
  ui->btnConfirm->Press();
  EXPECT_TRUE(confirmed);
  EXPECT_FALSE(ui->IsConfirmShowing());
}

TEST_F(VersionCheckUITest, TheButtonsOfAClosedDialogDoNothing) {
  // The panel stays in the screen once closed (hidden by its scale); whatever reaches its
  // buttons then — a stray tap, a press — must not run the answered request's actions again.
  for (const bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "scaled out by the UI root" : "closed at once");
    StartPlayer(SourceDir() / "samples/demo", animated);
    if (!animated) Mgr::Task = nullptr;
    ui = Open();
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> ran;
    // The panel is active even while its scale is zero, so these presses do reach the buttons
    // before any request exists.
    for (const char* button : {"confirm", "cancel"})
      (std::string(button) == "confirm" ? ui->btnConfirm : ui->btnCancel)->Press();
    EXPECT_EQ(ran, std::vector<std::string>{}) << "no dialog was ever opened";

    ui->Confirm([&] { ran.push_back("confirm"); }, [&] { ran.push_back("cancel"); }, "c", "t", false);
    Frames(10);
    ui->btnConfirm->Press();
    // Without animation the action has already run inside Press(), and the condition holds at
    // once; with it, frames are needed. The same line serves both cases.
    ASSERT_TRUE(StepUntil([&] { return !ran.empty(); }, 30));
    Frames(2);
    ASSERT_FALSE(ui->IsConfirmShowing());
    // Both buttons are tried because each had an action: a kept one would add "cancel" or a second
    // "confirm" to the list.
    ui->btnCancel->Press();
    ui->btnConfirm->Press();
    Frames(10);
    EXPECT_EQ(ran, std::vector<std::string>{"confirm"});
    StopPlayer();
  }
}

TEST_F(VersionCheckUITest, AReferenceToTheWrongKindOfObjectFailsTheTemplateWithTheFieldsName) {
  StartPlayer();
  nlohmann::json doc = engine::Resources::LoadTemplate("VersionCheck/VersionCheckUI").value();
  // TxtTip exists in the template but is a text, so the name resolves and only the check of its
  // kind can fail. The index relies on the screen's component being the first in the template's
  // list.
  doc["components"][0]["fields"]["btnCancel"] = {{"ref", "TxtTip"}};
  try {
    engine::BuildFromDocument(doc);
    FAIL() << "a button field naming a text was accepted";
  } catch (const std::runtime_error& e) {
    // The message is examined, not just the exception type: it has to name both the field and the
    // component for a template's author to find the mistake.
    EXPECT_NE(std::string(e.what()).find("btnCancel"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("VersionCheckUI"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace quarle::testing
