// The user-agreement dialog: its answer is stored for good, "reject" quits, and the two
// pages open in the maker's native web view through the Java bridge.

#include "update/user_privacy_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "build_settings.h"
#include "engine/android/java_call_log.h"
#include "engine/core/document.h"
#include "engine/core/object_ref.h"
#include "engine/io/player_prefs.h"
#include "tests/update/screen_fixture.h"

namespace quarle::testing {
namespace {

using engine::GameObject;

// GoogleTest makes a new fixture for each test, so every test presses the buttons of a dialog that
// has not been answered yet.
class UserPrivacyUITest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartPlayer(SourceDir() / "samples/demo", false);
    // The dialog with its four buttons under "Buttons", each field naming its button.
    nlohmann::json fields = nlohmann::json::object();
    nlohmann::json buttons = nlohmann::json::array();
    // Each name serves twice, as the field of the component and as the child it points to:
    // "btnUser" becomes the field btnUser with the reference "Buttons/btnUser". Declaring the loop
    // variable as std::string lets "Buttons/" + button concatenate, which two C strings could not
    // do.
    for (const std::string button : {"btnUser", "btnPrivate", "btnAgree", "btnReject"}) {
      fields[button] = {{"ref", "Buttons/" + button}};
      buttons.push_back({{"name", button},
                         {"rect", nlohmann::json::object()},
                         {"components", nlohmann::json::array({{{"type", "Image"}}, {{"type", "Button"}}})}});
    }
    nlohmann::json doc = {
        {"name", "UserPrivacyUI"},
        {"rect", nlohmann::json::object()},
        {"components", nlohmann::json::array({{{"type", "UserPrivacyUI"}, {"fields", fields}}})},
        {"children",
         nlohmann::json::array(
             {{{"name", "Buttons"}, {"rect", nlohmann::json::object()}, {"children", buttons}}})}};
    dialog = engine::BuildFromDocument(doc);
    privacy = dialog->GetComponent<UserPrivacyUI>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use privacy
    // without checking it.
    ASSERT_NE(privacy, nullptr);
    Frame();
  }

  // Raw pointers that keep their value when the dialog is destroyed. A test that presses btnAgree
  // must not follow either of them afterwards.
  GameObject* dialog = nullptr;
  UserPrivacyUI* privacy = nullptr;
};

TEST_F(UserPrivacyUITest, AgreeingStoresTheAnswerRunsTheActionAndRemovesTheDialogAtOnce) {
  int confirmed = 0;
  // The action runs inside Press, so a check made in it is what proves the order: the answer is
  // already stored when the action starts.
  privacy->Confirm([&] {
    ++confirmed;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserPrivacy"), 1) << "stored before the action runs";
  });
  // Taken before the press, because this reference turns false once the object is gone, while the
  // raw pointer would still look valid.
  const engine::ObjectRef<GameObject> ref = dialog;
  privacy->btnAgree->Press();

  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(ref) << "destroyed at once, not at the end of the frame";
  // Reads the settings back from their file, so the next check cannot pass on a value held only in
  // memory.
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("UserPrivacy"), 1) << "saved to the stored settings' file";
  EXPECT_FALSE(player->quitRequested());
  // One more frame gives anything left over from the destroyed dialog the chance to log an error.
  Frame();
  EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(UserPrivacyUITest, AgreeingWithoutAnActionStillStoresAndCloses) {
  const engine::ObjectRef<GameObject> ref = dialog;
  privacy->btnAgree->Press();
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("UserPrivacy"), 1);
}

TEST_F(UserPrivacyUITest, RejectingQuitsAndStoresNothing) {
  bool confirmed = false;
  privacy->Confirm([&] { confirmed = true; });
  privacy->btnReject->Press();
  EXPECT_TRUE(player->quitRequested());
  EXPECT_FALSE(confirmed);
  // HasKey tells a missing answer from a stored 0, which comparing GetInt with 0 might not.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("UserPrivacy"));
  EXPECT_TRUE(engine::ObjectRef<GameObject>(dialog)) << "the dialog stays until the application ends";
}

TEST_F(UserPrivacyUITest, TheTwoPagesOpenInTheNativeWebViewOnThePrivacyHost) {
  const std::string web = "com.orvane.nimbel_utilities.NimbelUtilities";
  const std::string host = build::PRIVACY_HOST;
  struct Case {
    // A pointer to member names the button without naming a dialog; privacy->*c.button applies it
    // to the one under test.
    engine::ObjectRef<engine::Button> UserPrivacyUI::*button;
    std::string call;
  };
  // Host and path are joined with nothing between them, so a separating slash has to come from
  // PRIVACY_HOST itself.
  const Case cases[] = {
      {&UserPrivacyUI::btnUser, web + ".showWebView(\"" + host +
                                    "privacy-policy/com.orvane.vantor2/user_agreement.html\", \"用户协议\")"},
      {&UserPrivacyUI::btnPrivate,
       web + ".showWebView(\"" + host +
           "privacy-policy/com.orvane.vantor2/privacy_policy.html\", \"隐私政策\")"},
  };
  for (const Case& c : cases) {
    // Without clearing, the second press would find the first one's calls as well and the exact
    // list of three would not match. It also shows that init and setHookMacAddress come before
    // showWebView on each press, not just on the first.
    engine::JavaCallLog::Clear();
    (privacy->*c.button)->Press();
    EXPECT_EQ(engine::JavaCallLog::MethodsOf(web),
              (std::vector<std::string>{"init", "setHookMacAddress", "showWebView"}));
    const auto shown = engine::JavaCallLog::CallsOf("showWebView", web);
    // Fatal, because shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(engine::JavaCallLog::Format(shown[0]), c.call);
  }
  // Reading a page is not an answer: nothing is stored and the application keeps running.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("UserPrivacy"));
  EXPECT_FALSE(player->quitRequested());
}

}  // namespace
}  // namespace quarle::testing
