/*
 * Drives the simulated Android device through the same Java class and object wrappers that game
 * code uses. Calls are answered from the current player's device profile, from the host's file
 * system or from prepared answers, and each method call is also written to JavaCallLog. Prepared
 * answers do not come back as return values: they are queued as native messages and reach a
 * component's handler in the next Player::Step. Device settings, answers and log are static, so
 * the fixture resets them before each test, and each test creates its Player before touching any
 * Java object.
 */
#include "engine/android/simulated_device.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "engine/android/android_java_class.h"
#include "engine/android/android_java_exception.h"
#include "engine/android/java_call_log.h"
#include "engine/android/message_handlers.h"
#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

// Fetches the activity the way Java plug-ins are commonly reached, through a static field of the
// player class. Call it once a Player exists.
AndroidJavaObject Activity() {
  return AndroidJavaClass(SimulatedDevice::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
}

// Keeps the raw message texts in order of arrival, unparsed, so that tests can compare them
// exactly.
class Inbox : public Component {
 public:
  std::vector<std::string> received;
  void Awake() override {
    MessageHandlers::Register(this, "OnSdkMessage", [this](const std::string& t) { received.push_back(t); });
  }
};

class SimulatedDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answers and the working-phone setting are made through static calls and would otherwise
    // carry over into the next test.
    SimulatedDevice::Reset();
    // This profile takes effect only for a Player given this game folder; the tests that use a
    // default Player do not read it.
    dir.Write("game/app.json", R"({"version":"2.1.0","device":{"apiLevel":27,"deviceId":"dev-42",
        "testChannel":"huawei","metadata":{"ORV_GAME_ID":"1203","ORV_APP_KEY":"k-abc"},
        "screen":[1080,2340],"cutouts":[],"windowCutouts":[[440,2240,200,100]]}})");
  }
  testing::TempDir dir;
};

TEST_F(SimulatedDeviceTest, AnswersFromTheGameFoldersDeviceProfile) {
  Player player({.gameDir = (dir.Path() / "game").string(), .dataDir = dir.Str()});
  AndroidJavaClass version("android.os.Build$VERSION");
  EXPECT_EQ(version.GetStatic<int>("SDK_INT"), 27);
  // Changes the live profile behind a class object that already exists, to show that the object
  // holds no copy of the level.
  player.device().apiLevel = 33;
  EXPECT_EQ(version.GetStatic<int>("SDK_INT"), 33) << "read at every access, not cached";

  AndroidJavaObject activity = Activity();
  // The engine sees no cutout; the window does.
  EXPECT_TRUE(player.device().cutouts.empty());
  AndroidJavaObject cutout = activity.Call<AndroidJavaObject>("getWindow")
                                 .Call<AndroidJavaObject>("getDecorView")
                                 .Call<AndroidJavaObject>("getRootWindowInsets")
                                 .Call<AndroidJavaObject>("getDisplayCutout");
  // Fatal on failure, because the next line calls a method on this object.
  ASSERT_TRUE(cutout);
  // The window cutout is 200 wide and 100 high, starting at y = 2240 on a screen 2340 high. It
  // ends exactly at 2340, the top edge when y counts upwards, so its whole height of 100 becomes
  // the top inset.
  EXPECT_EQ(cutout.Call<int>("getSafeInsetTop"), 100);

  EXPECT_EQ(activity.Call<std::string>("GetUniqueIdentificationCode"), "dev-42");
  EXPECT_EQ(activity.Call<std::string>("GetChannel"), "huawei");

  // Manifest metadata: decimal numbers are Integers, everything else Strings, absent null.
  AndroidJavaClass util("com.orvane.sdk.util.Util");
  // The profile spells this value as a JSON string, yet it must come back as an Integer object,
  // since intValue is called on it.
  EXPECT_EQ(util.CallStatic<AndroidJavaObject>("getMetadata", activity, "ORV_GAME_ID").Call<int>("intValue"),
            1203);
  EXPECT_EQ(util.CallStatic<std::string>("getMetadata", activity, "ORV_APP_KEY"), "k-abc");
  EXPECT_TRUE(util.CallStatic<AndroidJavaObject>("getMetadata", activity, "MISSING").IsNull());
}

TEST_F(SimulatedDeviceTest, StatFsReadsTheRealFileSystemAndKeepsTheOldApiToOldDevices) {
  Player player;
  struct statvfs st {};
  // The host's own figures for the same folder are the reference. Without them the comparisons
  // below mean nothing, so a failure here ends the test.
  ASSERT_EQ(::statvfs(dir.Str().c_str(), &st), 0);
  AndroidJavaObject stat("android.os.StatFs", dir.Str());
  // f_frsize, not f_bsize, is the unit in which statvfs counts its blocks, so it is the size that
  // goes with f_bavail.
  EXPECT_EQ(stat.Call<std::int64_t>("getBlockSizeLong"), static_cast<std::int64_t>(st.f_frsize));
  // Free blocks move while the suite runs; the block size does not.
  const auto available = stat.Call<std::int64_t>("getAvailableBlocksLong");
  // Other processes may write to the disk between the two readings, hence a tolerance of 4096
  // blocks instead of equality.
  EXPECT_NEAR(static_cast<double>(available), static_cast<double>(st.f_bavail), 4096.0);
  EXPECT_EQ(stat.Call<int>("getBlockSize"), static_cast<int>(st.f_frsize));
  // The older int method keeps the low 32 bits of the count: 4294967301 free blocks would come
  // back as 5.
  EXPECT_EQ(stat.Call<int>("getAvailableBlocks"), static_cast<int>(static_cast<std::uint32_t>(available)));

  // The Long methods came with API level 18, so 17 is the last level without them. The stat object
  // was made before the change, which shows that the level is checked at each call.
  player.device().apiLevel = 17;
  EXPECT_THROW(stat.Call<std::int64_t>("getBlockSizeLong"), AndroidJavaException);
  EXPECT_EQ(stat.Call<int>("getBlockSize"), static_cast<int>(st.f_frsize));

  try {
    // The constructor itself must throw for a missing path; reaching the next line counts as a
    // failure.
    AndroidJavaObject("android.os.StatFs", (dir.Path() / "absent").string());
    ADD_FAILURE();
  } catch (const AndroidJavaException& e) {
    EXPECT_EQ(std::string(e.what()),
              "java.lang.IllegalArgumentException: Invalid path: " + (dir.Path() / "absent").string());
  }
}

TEST_F(SimulatedDeviceTest, EveryCallIsLoggedWithItsArgumentsAndFrame) {
  Player player;
  std::vector<std::string> echoed;
  // The hook is static but refers to a local vector, so it has to be removed before this test
  // returns.
  JavaCallLog::onCall = [&](const JavaCall& c) { echoed.push_back(JavaCallLog::Format(c)); };
  // Moves the player to frame 1 before the first logged call; the second step below makes the
  // remaining calls belong to frame 2.
  player.Step(0.02f);
  AndroidJavaObject activity = Activity();
  activity.Call("GooglePay", "gp.coins_100");
  player.Step(0.02f);
  AndroidJavaClass web("com.orvane.nimbel_utilities.NimbelUtilities");
  web.CallStatic("init", activity);
  web.CallStatic("setHookMacAddress", true);
  web.CallStatic("showWebView", "https://example.test/privacy.html", "隐私政策");
  AndroidJavaClass sdk("com.orvane.sdk.HostAdapter");
  sdk.CallStatic("init", "SDKMgr", false);
  sdk.CallStatic("payment", R"({"money":600,"orderId":"o1"})");
  // Also keeps the toString call below out of echoed, although the log itself still records it.
  JavaCallLog::onCall = nullptr;

  // The text of an object argument is the object's own toString, which is not fixed, so the
  // expected line is built from it.
  const std::string activityName = activity.Call<std::string>("toString");
  const std::vector<std::string> expected = {
      "example.administrator.myapplication.MainActivity.GooglePay(\"gp.coins_100\")",
      "com.orvane.nimbel_utilities.NimbelUtilities.init(" + activityName + ")",
      "com.orvane.nimbel_utilities.NimbelUtilities.setHookMacAddress(true)",
      "com.orvane.nimbel_utilities.NimbelUtilities.showWebView(\"https://example.test/privacy.html\", "
      "\"隐私政策\")",
      "com.orvane.sdk.HostAdapter.init(\"SDKMgr\", false)",
      R"(com.orvane.sdk.HostAdapter.payment("{\"money\":600,\"orderId\":\"o1\"}"))",
  };
  // Reading the static field currentActivity does not appear here: method calls are logged, field
  // reads are not. String arguments are printed in quotes with their inner quotes escaped.
  EXPECT_EQ(echoed, expected);
  const auto& calls = JavaCallLog::Calls();
  ASSERT_EQ(calls.size(), expected.size() + 1);  // and the toString above
  EXPECT_EQ(calls[0].frame, 1);
  EXPECT_EQ(calls[1].frame, 2);
  EXPECT_TRUE(calls[1].isStatic);
  // Two classes received an init call in this test; naming the class narrows the result to one.
  EXPECT_EQ(JavaCallLog::CallsOf("init", "com.orvane.sdk.HostAdapter").size(), 1u);
}

TEST_F(SimulatedDeviceTest, ALongRunKeepsTheLatestCallsWholeAndEveryMethodsLastCallAndCount) {
  Player player;
  // Set before the purchases, because the answers counted at the end depend on the device
  // responding to them.
  SimulatedDevice::SetWorkingPhone(true);
  auto* inbox = GameObject::Create("SDKMgr")->AddComponent<Inbox>();
  AndroidJavaObject activity = Activity();
  AndroidJavaClass sdk("com.orvane.sdk.HostAdapter");
  sdk.CallStatic("init", "SDKMgr", false);
  activity.Call("GooglePay", "gp.first");
  AndroidJavaClass web("com.orvane.nimbel_utilities.NimbelUtilities");
  // Three times the capacity of the log, so that the init call and the first purchase are certain
  // to be pushed out of it.
  const std::size_t frames = 3 * JavaCallLog::kKept;
  for (std::size_t i = 0; i < frames; ++i) web.CallStatic("setHookMacAddress", i % 2 == 0);
  activity.Call("GooglePay", "gp.second");

  // The list of whole calls stops at its capacity, while the counts and last calls checked below
  // are kept separately for each method and class.
  EXPECT_EQ(JavaCallLog::Calls().size(), JavaCallLog::kKept);
  EXPECT_EQ(JavaCallLog::Format(JavaCallLog::Calls().back()),
            "example.administrator.myapplication.MainActivity.GooglePay(\"gp.second\")");
  EXPECT_EQ(JavaCallLog::CountOf("setHookMacAddress", "com.orvane.nimbel_utilities.NimbelUtilities"), frames);
  // One of these two purchases has already left the list, so the count cannot come from searching
  // it.
  EXPECT_EQ(JavaCallLog::CountOf("GooglePay", SimulatedDevice::kActivityClass), 2u);
  const auto init = JavaCallLog::LastCallOf("init", "com.orvane.sdk.HostAdapter");
  ASSERT_TRUE(init.has_value()) << "its call left the window long ago, its record did not";
  EXPECT_EQ(init->args.at(0).AsString(), "SDKMgr");
  EXPECT_FALSE(JavaCallLog::LastCallOf("init", "no.such.Class"));

  // The device still answers as one that remembers: the second purchase is the second order.
  player.Step(0.02f);
  // No frame ran between the two purchases, so both answers were still queued and arrive together
  // in this single step.
  ASSERT_EQ(inbox->received.size(), 2u);
  EXPECT_NE(inbox->received[1].find("GPA.3301-7710-1002"), std::string::npos) << inbox->received[1];
}

TEST_F(SimulatedDeviceTest, InstallerAndExitActOnTheDevice) {
  Player player;
  AndroidJavaClass installer(SimulatedDevice::kActivityClass);
  // The file does not exist yet, and the installer reports that through its return value, not by
  // an exception.
  EXPECT_FALSE(installer.CallStatic<bool>("installAPK", (dir.Path() / "quarle.apk").string()));
  // Two bytes are enough: the simulated installer accepts the file without needing a complete
  // package.
  dir.Write("quarle.apk", "PK");
  EXPECT_TRUE(installer.CallStatic<bool>("installAPK", (dir.Path() / "quarle.apk").string()));

  AndroidJavaClass("com.orvane.sdk.HostAdapter").CallStatic("exitGame");
  // Leaving the game is recorded as a request on the player; the process goes on, so the test can
  // still check it.
  EXPECT_TRUE(player.quitRequested());
}

TEST_F(SimulatedDeviceTest, AnswersArriveAsNativeMessagesInTheNextFrame) {
  Player player;
  Inbox* inbox = GameObject::Create("SDKMgr")->AddComponent<Inbox>();
  // The returned id is what takes this answer away again further down. The numbered braces in the
  // text are places for the call's arguments, counted from 0.
  const int id = SimulatedDevice::AddAnswer(
      "", "GooglePay",
      {"SDKMgr", "OnSdkMessage", R"({"method_name":"OnBuySuccess","method_params":{"reciept":"r-{0}{1}"}})"});
  AndroidJavaObject activity = Activity();
  activity.Call("GooglePay", "{1}");  // an argument's own braces are not substituted again
  EXPECT_TRUE(inbox->received.empty());
  player.Step(0.02f);
  ASSERT_EQ(inbox->received.size(), 1u);
  // {0} is replaced by the argument, which is itself the text "{1}". The template's own {1} stays
  // as it is, since the call had no second argument. Substituting in repeated passes could treat
  // the inserted braces as a place to fill.
  EXPECT_EQ(inbox->received[0], R"({"method_name":"OnBuySuccess","method_params":{"reciept":"r-{1}{1}"}})");

  SimulatedDevice::RemoveAnswer(id);
  activity.Call("GooglePay", "p2");
  player.Step(0.02f);
  // The count stays at one from the first purchase: with the answer removed, the second call is
  // accepted but brings no message.
  EXPECT_EQ(inbox->received.size(), 1u);
}

}  // namespace
}  // namespace quarle::engine
