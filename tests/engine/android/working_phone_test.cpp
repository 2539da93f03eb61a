// The device's answers: per call of a method, from a script or a test, and the working
// phone's own answers where nothing else answers; the SDK classes behind them.

#include <gtest/gtest.h>

#include "engine/android/android_java_class.h"
#include "engine/android/android_java_exception.h"
#include "engine/android/message_handlers.h"
#include "engine/android/native_message_script.h"
#include "engine/android/simulated_device.h"
#include "engine/core/game_object.h"
#include "engine/core/player.h"

namespace quarle::engine {
namespace {

// Every message to its object, as "handler text".
class Inbox : public Component {
 public:
  // The names must be known at construction, because Awake registers them while the component is
  // being added.
  explicit Inbox(std::vector<std::string> handlers) : handlers_(std::move(handlers)) {}
  std::vector<std::string> received;
  void Awake() override {
    for (const auto& h : handlers_)
      MessageHandlers::Register(this, h,
                                [this, h](const std::string& t) { received.push_back(h + " " + t); });
  }

 private:
  std::vector<std::string> handlers_;
};

// The simulated device and the installed script are static, so they are put back before and after
// each test. The destructor's body runs while the player member still exists.
class WorkingPhoneTest : public ::testing::Test {
 protected:
  WorkingPhoneTest() { SimulatedDevice::Reset(); }
  ~WorkingPhoneTest() override {
    NativeMessageScript::Uninstall();
    SimulatedDevice::Reset();
  }
  // Creates an object with the given name, which is the address messages are sent to. The returned
  // component belongs to that object.
  Inbox& Receiver(const std::string& name, std::vector<std::string> handlers) {
    return *GameObject::Create(name)->AddComponent<Inbox>(std::move(handlers));
  }
  static AndroidJavaObject Activity() {
    return AndroidJavaClass(SimulatedDevice::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
  }
  Player player;
};

TEST_F(WorkingPhoneTest, AScriptAnswersChosenCallsAndThePhoneTheRest) {
  // Script lines below that name a handler without an object reach this one, SDKMgr.
  Inbox& sdk = Receiver("SDKMgr", {"OnSdkMessage", "OnBuyCancel", "OnBuyFail"});
  // The number after '#' selects one call of the method, counted from 1, and {0} stands for that
  // call's first argument.
  NativeMessageScript::Install(
      NativeMessageScript::Parse("on GooglePay#2 OnBuyCancel second {0}\n"
                                 "on GooglePay#2 OnBuyFail 3\n"
                                 "on GooglePay#4 OnBuyFail 4\n"));
  const auto pay = [](const char* product) { Activity().Call("GooglePay", product); };

  // This call still counts as the first one, although nothing answers it.
  pay("p1");  // no script line, and no working phone: nothing comes
  player.Step(0.02f);
  EXPECT_TRUE(sdk.received.empty());

  // From here on, a call that no script line covers gets the phone's own answer.
  SimulatedDevice::SetWorkingPhone(true);
  pay("p2");  // the second call: both of its lines, in order
  pay("p3");  // the phone's own purchase
  pay("p4");
  player.Step(0.02f);
  // The second call gives two messages, the third and the fourth one each.
  ASSERT_EQ(sdk.received.size(), 4u);
  EXPECT_EQ(sdk.received[0], "OnBuyCancel second p2");
  EXPECT_EQ(sdk.received[1], "OnBuyFail 3");
  EXPECT_NE(sdk.received[2].find(R"("method_name":"OnBuySuccess")"), std::string::npos) << sdk.received[2];
  // The backslashes are part of the expected text: the receipt is JSON held as a string inside the
  // outer JSON, so its quotes arrive escaped.
  EXPECT_NE(sdk.received[2].find(R"(\"productId\":\"p3\")"), std::string::npos) << sdk.received[2];
  EXPECT_NE(sdk.received[2].find(std::string(R"(\"purchaseToken\":\")") + SimulatedDevice::kSecretPrefix),
            std::string::npos);
  EXPECT_EQ(sdk.received[3], "OnBuyFail 4");

  // An answer for every call takes the phone's place, but not that of a numbered one.
  sdk.received.clear();
  SimulatedDevice::AddAnswer("", "GooglePay", {"SDKMgr", "OnBuyFail", "every"});
  // The count goes on from the earlier payments: p5 is the fifth call and p6 the sixth, so #6
  // picks p6.
  NativeMessageScript::Install(NativeMessageScript::Parse("on GooglePay#6 OnBuyCancel sixth\n"));
  pay("p5");
  pay("p6");
  player.Step(0.02f);
  // Each call got exactly one answer. The one for every call displaced the phone's purchase at p5,
  // and the numbered one displaced it in turn at p6.
  EXPECT_EQ(sdk.received, (std::vector<std::string>{"OnBuyFail every", "OnBuyCancel sixth"}));
}

TEST_F(WorkingPhoneTest, ACallNumberIsACountFromOne) {
  // Covers zero, no digits, a letter, a sign, digits followed by a letter, and a number too large
  // for 32 bits.
  for (const char* bad : {"#0", "#", "#x", "#-1", "#1a", "#99999999999"}) {
    try {
      // Parsing has to throw, and the message repeats the suffix from '#' on, after the script's
      // name and line.
      NativeMessageScript::Parse(std::string("on GooglePay") + bad + " OnBuyFail 3");
      ADD_FAILURE() << bad;
    } catch (const NativeMessageScriptError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("<script>:1: '#' takes the number of a call, from 1, got '") + bad + "'");
    }
  }
  const auto script =
      NativeMessageScript::Parse("on com.taptap.sdk.unity.TapLoginBridge.login#12 TapTapSdk.OnLoginError x");
  ASSERT_EQ(script.answers().size(), 1u);
  // The name before '#' splits at its last dot: "login" is the method and what precedes it is the
  // class.
  EXPECT_EQ(script.answers()[0].callNumber, 12);
  EXPECT_EQ(script.answers()[0].method, "login");
  EXPECT_EQ(script.answers()[0].className, "com.taptap.sdk.unity.TapLoginBridge");
}

// Each SDK learns its receiver in its own way: as an argument of the call, through setCallback, or
// through init. Everything is queued and arrives in the single step below.
TEST_F(WorkingPhoneTest, TheSdksReportToTheObjectsTheyWereGiven) {
  SimulatedDevice::SetWorkingPhone(true);
  Inbox& tap = Receiver("Tap", {"OnLoginSuccess", "OnProfile", "OnMomentCallback"});
  Inbox& ads = Receiver("Ads", {"OnRewardVideoAdLoad", "OnRewardVideoCached", "OnAdShow", "OnVideoComplete",
                                "OnRewardVerify", "OnAdClose"});
  Inbox& maker = Receiver("Maker", {"LoginCallback", "PaymentCallback"});
  AndroidJavaClass login("com.taptap.sdk.unity.TapLoginBridge");
  // The last argument is the name of the object that gets the result, not a user or an account.
  login.CallStatic("login", "Tap");
  login.CallStatic("fetchProfile", "Tap");
  AndroidJavaClass moment("com.tds.moment.TapMoment");
  moment.CallStatic("fetchNotification");  // no callback object yet: nobody hears it
  moment.CallStatic("setCallback", "Tap");
  moment.CallStatic("fetchNotification");
  AndroidJavaClass ad("com.bytedance.sdk.openadsdk.unity.RewardVideoAd");
  ad.CallStatic("load", "u1", "Ads");
  ad.CallStatic("show", "u1", "Ads");
  AndroidJavaClass adapter("com.orvane.sdk.HostAdapter");
  adapter.CallStatic("login");  // before init: nobody to tell
  // Names the object that the adapter reports to from now on.
  adapter.CallStatic("init", "Maker", false);
  adapter.CallStatic("payment", R"({"money":600,"orderId":"o1"})");
  // Malformed input is not refused with an exception; it comes back as a callback with code -1.
  adapter.CallStatic("payment", "not json");
  player.Step(0.02f);

  // Login, profile and one notification. The fetch made before setCallback left no message behind,
  // not even a delayed one.
  ASSERT_EQ(tap.received.size(), 3u);
  // Finding the text at position 0 with a search that may start only there is a test for a prefix.
  EXPECT_EQ(tap.received[0].rfind("OnLoginSuccess {", 0), 0u);
  EXPECT_NE(tap.received[0].find(SimulatedDevice::kSecretPrefix), std::string::npos)
      << "the token is a secret";
  EXPECT_EQ(tap.received[1].rfind(R"(OnProfile {"avatar")", 0), 0u) << tap.received[1];
  EXPECT_EQ(tap.received[2], R"(OnMomentCallback {"code":20000,"message":"3"})");
  // A record is the handler's name, a space and the text, so the entries ending in a space carried
  // no text.
  EXPECT_EQ(ads.received,
            (std::vector<std::string>{"OnRewardVideoAdLoad ", "OnRewardVideoCached ",
                                      R"(OnAdShow {"adnType":"pangle","ecpm":"12.50","ritID":"u1"})",
                                      "OnVideoComplete ", "OnRewardVerify true", "OnAdClose "}));
  // There is no LoginCallback entry, since the login came before init and is not made up for
  // afterwards.
  EXPECT_EQ(maker.received,
            (std::vector<std::string>{
                R"(PaymentCallback {"code":0,"money":600,"orderId":"o1"})",
                R"(PaymentCallback {"code":-1,"message":"the payment request is not a JSON object"})"}));
}

TEST_F(WorkingPhoneTest, TheSdkClassesRefuseWhatTheRealOnesRefuse) {
  const auto refuses = [](const std::function<void()>& call, const std::string& what) {
    try {
      call();
      ADD_FAILURE() << what;
    } catch (const AndroidJavaException& e) {
      EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
    }
  };
  // TapTap starts only with the client's credentials; the builder hands itself on.
  AndroidJavaObject builder("com.tds.common.entities.TapConfig$Builder");
  EXPECT_EQ(builder.Call<AndroidJavaObject>("withClientId", "id"), builder);
  AndroidJavaObject config = builder.Call<AndroidJavaObject>("build");
  AndroidJavaClass bootstrap("com.tapsdk.bootstrap.TapBootstrap");
  refuses([&] { bootstrap.CallStatic("init", Activity(), config); }, "TapConfig: clientToken is empty");
  refuses([] { AndroidJavaObject("org.json.JSONObject", "[1,2]"); },
          "org.json.JSONException: Value [1,2] cannot be converted to JSONObject");
  refuses([] { AndroidJavaObject("com.adjust.sdk.AdjustConfig", Activity(), "tok", "staging"); },
          "Unknown environment staging");
  // One ThinkingData instance per project.
  AndroidJavaClass thinking("cn.thinkingdata.android.ThinkingAnalyticsSDK");
  const auto a = thinking.CallStatic<AndroidJavaObject>("sharedInstance", Activity(), "app-1", "https://r/");
  EXPECT_EQ(thinking.CallStatic<AndroidJavaObject>("sharedInstance", Activity(), "app-1", "https://r/"), a);
  EXPECT_NE(thinking.CallStatic<AndroidJavaObject>("sharedInstance", Activity(), "app-2", "https://r/"), a);
  EXPECT_EQ(AndroidJavaObject("org.json.JSONObject", R"({"b":1,"a":[true]})").Call<std::string>("toString"),
            R"({"b":1,"a":[true]})")
      << "members keep their order";
}

TEST_F(WorkingPhoneTest, AdjustWritesItsLinesAtTheConfiguredLevelAndNeverItsToken) {
  Inbox& lines = Receiver("AdjustLog", {"OnLog"});
  AndroidJavaClass adjust("com.adjust.sdk.Adjust");
  // Its event, ev0, is absent from the expected lines: an event tracked before onCreate is neither
  // written nor kept for later.
  adjust.CallStatic("trackEvent", AndroidJavaObject("com.adjust.sdk.AdjustEvent", "ev0"));  // not started
  AndroidJavaObject config("com.adjust.sdk.AdjustConfig", Activity(), "apptoken123", "sandbox");
  // Set before onCreate so that the line about the start is captured as well.
  config.Call("setLogReceiver", "AdjustLog");
  adjust.CallStatic("onCreate", config);  // the default level leaves verbose lines out
  adjust.CallStatic("trackEvent", AndroidJavaObject("com.adjust.sdk.AdjustEvent", "ev1"));
  player.Step(0.02f);
  // The tag "i" marks lines of the info level. Start and event both come through at the default
  // level.
  EXPECT_EQ(lines.received,
            (std::vector<std::string>{"OnLog [Adjust]i: Adjust started in the sandbox environment",
                                      "OnLog [Adjust]i: Event tracked: ev1"}));
  // The token was handed over in the config above and must not show up in any line.
  for (const auto& line : lines.received) EXPECT_EQ(line.find("apptoken123"), std::string::npos);
}

}  // namespace
}  // namespace quarle::engine
