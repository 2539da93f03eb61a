/*
 * Drives the C++ to Java bridge against a simulated device and checks both what comes back and
 * what the device saw. Calls go through AndroidJavaClass and AndroidJavaObject, which look a
 * member up by its name and a signature made from the C++ argument and result types, and report
 * failures as AndroidJavaException. JavaCallLog keeps the calls that reached the device, so the
 * tests can tell a refused call from one that ran. Device, log and message queue are reached
 * through static functions, so the fixture resets the device before each test that uses it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/android/android_java_class.h"
#include "engine/android/android_java_exception.h"
#include "engine/android/java_call_log.h"
#include "engine/android/native_messages.h"
#include "engine/android/simulated_device.h"
#include "engine/core/player.h"

namespace quarle::engine {
namespace {

// Reads the static field afresh on each call, so it follows a SetStatic on currentActivity. Two
// results are separate wrappers that compare equal while they refer to the same Java object.
AndroidJavaObject Activity() {
  return AndroidJavaClass(SimulatedDevice::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
}

class JavaBridgeTest : public ::testing::Test {
 protected:
  // The player is a member and so is built before SetUp runs; the reset therefore happens with a
  // player already in place.
  void SetUp() override { SimulatedDevice::Reset(); }
  Player player;
};

struct ErrorCase {
  const char* name;
  // Holding the call as a function delays it until the loop runs it inside its try block. Made
  // while the table is being built, it would throw before any case was checked.
  std::function<void()> call;
  const char* what;
};

TEST_F(JavaBridgeTest, UnknownMembersWrongTypesAndNullReceiversThrowJavaErrors) {
  // The signature in each message comes from the call as written, not from the Java declaration:
  // GooglePay with the int 5 is looked up as (I)V, and with no argument as ()V. A lookup with no
  // match is a NoSuchMethodError or NoSuchFieldError, while a field that is found but cannot take
  // the value gives an IllegalAccessException or IllegalArgumentException.
  const ErrorCase cases[] = {
      {"unknown class", [] { AndroidJavaClass("com.example.Missing"); },
       "java.lang.ClassNotFoundException: com.example.Missing"},
      {"int where a String is declared", [] { Activity().Call("GooglePay", 5); },
       "java.lang.NoSuchMethodError: no non-static method with name='GooglePay' signature='(I)V' in class "
       "Lexample/administrator/myapplication/MainActivity;"},
      {"missing argument", [] { Activity().Call("GooglePay"); },
       "java.lang.NoSuchMethodError: no non-static method with name='GooglePay' signature='()V' in class "
       "Lexample/administrator/myapplication/MainActivity;"},
      {"text result read as int", [] { Activity().Call<int>("GetChannel"); },
       "java.lang.NoSuchMethodError: no non-static method with name='GetChannel' signature='()I' in class "
       "Lexample/administrator/myapplication/MainActivity;"},
      {"unknown method", [] { Activity().Call<std::string>("GetDeviceName"); },
       "java.lang.NoSuchMethodError: no non-static method with name='GetDeviceName' "
       "signature='()Ljava/lang/String;' in class Lexample/administrator/myapplication/MainActivity;"},
      {"instance method called static",
       [] { AndroidJavaClass(SimulatedDevice::kActivityClass).CallStatic("GoogleLogin"); },
       "java.lang.NoSuchMethodError: no static method with name='GoogleLogin' signature='()V' in class "
       "Lexample/administrator/myapplication/MainActivity;"},
      {"long where a String is declared",
       [] {
         // std::int64_t maps to J and the bool result to Z, which gives (J)Z. With a plain int 1
         // the expected signature would have to read (I)Z.
         AndroidJavaClass(SimulatedDevice::kActivityClass).CallStatic<bool>("installAPK", std::int64_t{1});
       },
       "java.lang.NoSuchMethodError: no static method with name='installAPK' signature='(J)Z' in class "
       "Lexample/administrator/myapplication/MainActivity;"},
      {"object of the wrong class",
       [] {
         // The Rect itself is created without trouble and is logged; only the call that receives
         // it fails. An object argument enters the signature under its own class.
         AndroidJavaClass("com.orvane.sdk.util.Util")
             .CallStatic<std::string>("getMetadata", AndroidJavaObject("android.graphics.Rect"), "k");
       },
       "java.lang.NoSuchMethodError: no static method with name='getMetadata' "
       "signature='(Landroid/graphics/Rect;Ljava/lang/String;)Ljava/lang/String;' in class "
       "Lcom/orvane/sdk/util/Util;"},
      {"no such constructor", [] { AndroidJavaObject("android.os.StatFs", 3); },
       "java.lang.NoSuchMethodError: no non-static method with name='<init>' signature='(I)V' in class "
       "Landroid/os/StatFs;"},
      {"field read with the wrong type",
       [] { AndroidJavaClass("android.os.Build$VERSION").GetStatic<std::string>("SDK_INT"); },
       "java.lang.NoSuchFieldError: no static field with name='SDK_INT' signature='Ljava/lang/String;' in "
       "class "
       "Landroid/os/Build$VERSION;"},
      {"final field written", [] { AndroidJavaClass("android.os.Build$VERSION").SetStatic("SDK_INT", 33); },
       "java.lang.IllegalAccessException: field android.os.Build$VERSION.SDK_INT is final"},
      {"field given an object of the wrong class",
       [] {
         // This Rect is created as well before the field refuses it, so it is the other source of
         // the constructor entries checked after the loop.
         AndroidJavaClass(SimulatedDevice::kPlayerClass)
             .SetStatic("currentActivity", AndroidJavaObject("android.graphics.Rect"));
       },
       "java.lang.IllegalArgumentException: field com.unity3d.player.UnityPlayer.currentActivity of type "
       "Landroid/app/Activity; cannot hold Landroid/graphics/Rect;"},
      {"call on a null reference", [] { AndroidJavaObject().Call<std::string>("toString"); },
       "java.lang.NullPointerException: Attempt to invoke method 'toString' on a null object reference"},
      {"field of a null reference", [] { AndroidJavaObject().Get<int>("left"); },
       "java.lang.NullPointerException: Attempt to read field 'left' on a null object reference"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // ADD_FAILURE records the failure and goes on, so one case that does not throw does not hide
      // the cases after it.
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const AndroidJavaException& e) {
      EXPECT_STREQ(e.what(), c.what) << c.name;
    }
  }
  // A call that found no member never reached the device; only the cases' own Rects did.
  for (const auto& call : JavaCallLog::Calls())
    EXPECT_EQ(JavaCallLog::Format(call), "new android.graphics.Rect()");
}

TEST_F(JavaBridgeTest, ObjectsCarryTheirFieldsMethodsAndInheritedMembers) {
  // The arguments are left, top, right and bottom, so the width is 11 - 1 = 10.
  AndroidJavaObject rect("android.graphics.Rect", 1, 2, 11, 22);
  EXPECT_EQ(rect.className(), "android.graphics.Rect");
  EXPECT_EQ(rect.Call<int>("width"), 10);
  EXPECT_EQ(rect.Get<int>("bottom"), 22);
  // The write changes the Java object itself, so the next width is 11 - 5 = 6 and toString shows
  // the new left edge.
  rect.Set("left", 5);
  EXPECT_EQ(rect.Call<int>("width"), 6);
  EXPECT_EQ(rect.Call<std::string>("toString"), "Rect(5, 2 - 11, 22)");

  // java.lang.Object's members reach every class; the activity's getWindow is Activity's.
  const std::string text = AndroidJavaObject("android.os.StatFs", "/").Call<std::string>("toString");
  // rfind with position 0 tests for a prefix. What follows the @ is left unchecked, as it
  // identifies the object and is not a fixed text.
  EXPECT_EQ(text.rfind("android.os.StatFs@", 0), 0u) << text;
  AndroidJavaObject window = Activity().Call<AndroidJavaObject>("getWindow");
  EXPECT_EQ(window.className(), "android.view.Window");
  EXPECT_EQ(Activity().Call<AndroidJavaObject>("getWindow"), window) << "one window per activity";
}

TEST_F(JavaBridgeTest, ArgumentsAndResultsCrossAsTheirJavaTypes) {
  AndroidJavaObject activity = Activity();
  ASSERT_TRUE(activity);
  EXPECT_EQ(activity, Activity()) << "currentActivity is one object";

  activity.Call("GooglePay", nullptr);             // null fits a String parameter
  activity.Call("GooglePay", JavaArgs{"spread"});  // an argument list spreads, like object[]
  // Called for no result, the lookup accepts a method that returns a String. Asking for an int
  // from the same method is an error, as the table in the first test shows.
  activity.Call("GetChannel");                     // a void read drops the result
  const auto pays = JavaCallLog::CallsOf("GooglePay");
  // An ASSERT is needed here because the next lines index into the list; with fewer than two
  // entries they would read past its end.
  ASSERT_EQ(pays.size(), 2u);
  EXPECT_TRUE(pays[0].args.at(0).IsNull());
  EXPECT_EQ(pays[1].args.at(0).AsString(), "spread");

  // A String result read as an object is a java.lang.String, which passes back as text.
  AndroidJavaObject channel = activity.Call<AndroidJavaObject>("GetChannel");
  EXPECT_EQ(channel.className(), "java.lang.String");
  EXPECT_EQ(channel.Call<int>("length"), static_cast<int>(player.device().testChannel.size()));
  // The wrapper around a java.lang.String fits a String parameter, and the log then holds its
  // text, not an object.
  activity.Call("QueryAllSkuDetails", channel);
  EXPECT_EQ(JavaCallLog::CallsOf("QueryAllSkuDetails").at(0).args.at(0).AsString(),
            player.device().testChannel);

  // A method declared to return Object decides by its value.
  player.device().metadata = {{"level", "7"}};
  AndroidJavaClass util("com.orvane.sdk.util.Util");
  // The stored text "7" comes back as a java.lang.Integer, which is why intValue can be called on
  // it.
  EXPECT_EQ(util.CallStatic<AndroidJavaObject>("getMetadata", activity, "level").Call<int>("intValue"), 7);
  try {
    // The method is found this time, because its declared Object result does not rule out a
    // String. The failure comes later, when the Integer it returned has to become text, so it is a
    // ClassCastException and not a NoSuchMethodError.
    util.CallStatic<std::string>("getMetadata", activity, "level");
    ADD_FAILURE();
  } catch (const AndroidJavaException& e) {
    EXPECT_STREQ(e.what(),
                 "java.lang.ClassCastException: java.lang.Integer cannot be cast to java.lang.String");
  }
}

TEST_F(JavaBridgeTest, CurrentActivityCanBeDetachedAndUnityPlayerSendsMessages) {
  AndroidJavaClass unityPlayer(SimulatedDevice::kPlayerClass);
  // This handle is taken before the field is cleared, since afterwards the field no longer leads
  // to the activity and it could not be put back.
  const AndroidJavaObject activity = unityPlayer.GetStatic<AndroidJavaObject>("currentActivity");
  unityPlayer.SetStatic("currentActivity", nullptr);
  EXPECT_TRUE(unityPlayer.GetStatic<AndroidJavaObject>("currentActivity").IsNull());
  unityPlayer.SetStatic("currentActivity", activity);
  EXPECT_EQ(unityPlayer.GetStatic<AndroidJavaObject>("currentActivity"), activity);

  // Emptying the queue first makes the count of 1 below stand for this one message.
  NativeMessages::Clear();
  // The message is only queued. No frame is stepped here, so it is still pending when it is
  // counted.
  unityPlayer.CallStatic("UnitySendMessage", "SDKMgr", "OnAdClose", "");
  EXPECT_EQ(NativeMessages::Pending(), 1u);
}

TEST(JavaValueTest, FormatsValuesAsJavaPrintsThem) {
  // The forms keep the types apart: a long ends in L, a float in f, and a whole double keeps its
  // ".0", so 5, 5L and 2.0 cannot be confused. Text is quoted and escaped by Format but returned
  // bare by Text.
  const std::pair<JavaValue, const char*> cases[] = {
      {JavaValue("a\"b\n"), R"("a\"b\n")"},
      {JavaValue(5), "5"},
      {JavaValue(std::int64_t{5}), "5L"},
      {JavaValue(1.5f), "1.5f"},
      {JavaValue(0.1), "0.1"},
      {JavaValue(2.0), "2.0"},
      {JavaValue(true), "true"},
      {JavaValue(), "null"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(value.Format(), text);
  EXPECT_EQ(JavaValue("a b").Text(), "a b");
  // A null has no class of its own to offer, so it stands in the signature as java.lang.Object.
  // The int gives I, the text java.lang.String and the result Z.
  EXPECT_EQ(MethodDescriptor({JavaValue(1), JavaValue("s"), JavaValue()}, JavaType::Boolean()),
            "(ILjava/lang/String;Ljava/lang/Object;)Z");
}

}  // namespace
}  // namespace quarle::engine
