/*
 * Checks scripts that stand in for native messages, from their text to their arrival in a
 * component. Parse or Load turns the text into messages, Install makes them active, and each
 * Player::Step then delivers what is due to the handlers registered on the named object. Lines
 * that begin with a frame number fire in that frame, and lines that begin with "on" answer a
 * device call. The installed script is shared static state, so it has to be uninstalled after each
 * test.
 */
#include "engine/android/native_message_script.h"

#include <gtest/gtest.h>

#include "engine/android/android_java_class.h"
#include "engine/android/message_handlers.h"
#include "engine/android/simulated_device.h"
#include "engine/core/player.h"
#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

TEST(NativeMessageScriptParseTest, ReadsFramesTargetsAndTextsAsWritten) {
  const auto script = NativeMessageScript::Parse(
      "# purchase flow\n"
      "\n"
      "  120 OnSdkMessage {\"method_name\":\"login_success\",  \"method_params\":{\"userId\":\"gp:42\"}}\r\n"
      "5\tUI.Root.OnShow   #not a comment  \n"
      "5 SDKMgr.OnVideoComplete\n"
      "0 OnBuyFail 3\n");
  const std::vector<std::tuple<int, int, std::string, std::string, std::string>> expected = {
      {6, 0, "SDKMgr", "OnBuyFail", "3"},
      {4, 5, "UI.Root", "OnShow", "#not a comment"},
      {5, 5, "SDKMgr", "OnVideoComplete", ""},
      {3, 120, "SDKMgr", "OnSdkMessage",
       "{\"method_name\":\"login_success\",  \"method_params\":{\"userId\":\"gp:42\"}}"},
  };
  std::vector<std::tuple<int, int, std::string, std::string, std::string>> got;
  for (const auto& m : script.messages())
    got.emplace_back(m.line, m.frame, m.message.object, m.message.method, m.message.text);
  EXPECT_EQ(got, expected);
}

TEST(NativeMessageScriptParseTest, MalformedLinesNameTheirLine) {
  // Device methods are looked up while parsing, so a misspelt one fails here and not when the call
  // is made. A bare name is sought in MainActivity; in a dotted one, the part before the last dot
  // is the class.
  const std::pair<const char*, const char*> cases[] = {
      {"# ok\nsoon OnMsg x", "<script>:2: expected a frame number or 'on', got 'soon'"},
      {"-1 OnMsg x", "<script>:1: expected a frame number or 'on', got '-1'"},
      {"12x OnMsg", "<script>:1: expected a frame number or 'on', got '12x'"},
      {"99999999999 OnMsg", "<script>:1: expected a frame number or 'on', got '99999999999'"},
      {"\n\n7", "<script>:3: expected [object.]handler after frame 7, got ''"},
      {"7 SDKMgr.", "<script>:1: expected [object.]handler after frame 7, got 'SDKMgr.'"},
      {"7 .OnMsg", "<script>:1: expected [object.]handler after frame 7, got '.OnMsg'"},
      {"7 On-Msg x", "<script>:1: expected [object.]handler after frame 7, got 'On-Msg'"},
      {"on", "<script>:1: 'on' needs a device method and a [object.]handler"},
      {"on GooglePlay OnMsg",
       "<script>:1: example.administrator.myapplication.MainActivity has no method 'GooglePlay'"},
      {"on com.example.Sdk.login OnMsg", "<script>:1: unknown Java class 'com.example.Sdk'"},
      {"on GooglePay", "<script>:1: expected [object.]handler after 'GooglePay', got ''"},
  };
  for (const auto& [text, what] : cases) {
    try {
      NativeMessageScript::Parse(text);
      ADD_FAILURE() << text;
    } catch (const NativeMessageScriptError& e) {
      EXPECT_STREQ(e.what(), what);
    }
  }
  testing::TempDir dir;
  try {
    NativeMessageScript::Load((dir.Path() / "absent.txt").string());
    ADD_FAILURE();
  } catch (const NativeMessageScriptError& e) {
    EXPECT_EQ(std::string(e.what()),
              (dir.Path() / "absent.txt").string() + ":0: cannot read the native message script");
  }
}

class Sdk : public Component {
 public:
  std::vector<std::string> seen;  // "<frame> <handler> <text>"
  void Awake() override {
    // The name is copied into each handler, so that one recording function can tell the three
    // apart. The frame is read on delivery, which lets the tests see when a message arrived.
    for (const char* h : {"OnSdkMessage", "LoginCallback", "OnVideoComplete"})
      MessageHandlers::Register(this, h, [this, name = std::string(h)](const std::string& t) {
        seen.push_back(std::to_string(Player::Current()->frameCount()) + " " + name + " " + t);
      });
  }
};

class NativeMessageScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulatedDevice::Reset();
    // The object has to be called SDKMgr, because that is where targets without an object name are
    // sent.
    sdk = GameObject::Create("SDKMgr")->AddComponent<Sdk>();
  }
  // Without this, messages still pending and "on" answers would carry over into the next test.
  void TearDown() override { NativeMessageScript::Uninstall(); }
  Player player;
  Sdk* sdk = nullptr;
};

TEST_F(NativeMessageScriptTest, DeliversEachLineInTheFrameOfItsNumber) {
  testing::TempDir dir;
  // The lines are out of frame order on purpose of the check below: frame 1 arrives first, and the
  // two lines for frame 3 arrive as written.
  const auto path = dir.Write("messages.txt", "3 OnVideoComplete\n1 OnSdkMessage a\n3 OnSdkMessage b\n");
  NativeMessageScript::Install(NativeMessageScript::Load(path.string()));
  EXPECT_EQ(NativeMessageScript::Pending(), 3u);
  // The steps are frames 1 to 4, so the script is used up by frame 3 and the next step, further
  // down, is frame 5.
  for (int i = 0; i < 4; ++i) player.Step(0.02f);
  EXPECT_EQ(sdk->seen,
            (std::vector<std::string>{"1 OnSdkMessage a", "3 OnVideoComplete ", "3 OnSdkMessage b"}));
  EXPECT_EQ(NativeMessageScript::Pending(), 0u);

  // A script installed late delivers the frames it missed in the next frame.
  sdk->seen.clear();
  NativeMessageScript::Install(NativeMessageScript::Parse("2 OnSdkMessage late\n9 OnSdkMessage later"));
  player.Step(0.02f);
  EXPECT_EQ(sdk->seen, (std::vector<std::string>{"5 OnSdkMessage late"}));
}

TEST_F(NativeMessageScriptTest, AnswersDeviceCallsUntilUninstalled) {
  // {0} is replaced by the first argument of the call, so buying "gem_pack" yields "r-gem_pack".
  NativeMessageScript::Install(NativeMessageScript::Parse(
      "on GooglePay OnSdkMessage "
      "{\"method_name\":\"OnBuySuccess\",\"method_params\":{\"reciept\":\"r-{0}\"}}\n"
      "on com.orvane.sdk.HostAdapter.login LoginCallback {\"uid\":\"7\"}\n"));
  player.Step(0.02f);
  AndroidJavaClass("com.unity3d.player.UnityPlayer")
      .GetStatic<AndroidJavaObject>("currentActivity")
      .Call("GooglePay", "gem_pack");
  AndroidJavaClass("com.orvane.sdk.HostAdapter").CallStatic("login");
  // An answer is not delivered inside the call that causes it. Both calls are made after frame 1,
  // and their answers arrive in frame 2, in the order of the calls.
  EXPECT_TRUE(sdk->seen.empty());
  player.Step(0.02f);
  EXPECT_EQ(
      sdk->seen,
      (std::vector<std::string>{
          "2 OnSdkMessage {\"method_name\":\"OnBuySuccess\",\"method_params\":{\"reciept\":\"r-gem_pack\"}}",
          "2 LoginCallback {\"uid\":\"7\"}"}));
  NativeMessageScript::Uninstall();
  AndroidJavaClass("com.orvane.sdk.HostAdapter").CallStatic("login");
  player.Step(0.02f);
  // The count is still 2: the same login call that was answered before gets no answer once the
  // script is gone.
  EXPECT_EQ(sdk->seen.size(), 2u);
}

}  // namespace
}  // namespace quarle::engine
