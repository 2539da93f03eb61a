/*
 * Follows the Java call chain from the activity to the display cutout and checks what a game would
 * read at its end. The engine's rectangles have their origin at the bottom left, while Android's
 * have it at the top left, so the expected values are flipped by the screen height. ReadInsets
 * makes the whole walk anew on each call; the tests change player.device() between walks and
 * compare the results. The API level decides which methods and classes exist along the way.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/android/android_java_class.h"
#include "engine/android/android_java_exception.h"
#include "engine/android/java_call_log.h"
#include "engine/android/simulated_device.h"
#include "engine/core/player.h"

namespace quarle::engine {
namespace {

// The defaulted comparison lets a whole result, wrapped in an optional, be checked with one
// EXPECT_EQ.
struct Insets {
  std::vector<std::array<int, 4>> rects;  // left, top, width, height
  std::array<int, 4> safe{};              // top, bottom, left, right
  bool operator==(const Insets&) const = default;
};

// The chain as the cutout query walks it; nullopt where a step yields nothing.
std::optional<Insets> ReadInsets() {
  AndroidJavaObject activity =
      AndroidJavaClass(SimulatedDevice::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
  AndroidJavaObject cutout = activity.Call<AndroidJavaObject>("getWindow")
                                 .Call<AndroidJavaObject>("getDecorView")
                                 .Call<AndroidJavaObject>("getRootWindowInsets")
                                 .Call<AndroidJavaObject>("getDisplayCutout");
  // Only a null cutout ends up here. A method that the API level lacks throws instead, and the
  // exception passes through to the caller.
  if (!cutout) return std::nullopt;
  Insets out;
  AndroidJavaObject list = cutout.Call<AndroidJavaObject>("getBoundingRects");
  for (int i = 0; i < list.Call<int>("size"); ++i) {
    AndroidJavaObject r = list.Call<AndroidJavaObject>("get", i);
    // In Android's Rect, left and top are fields while width and height are methods, hence the mix
    // of Get and Call.
    out.rects.push_back({r.Get<int>("left"), r.Get<int>("top"), r.Call<int>("width"), r.Call<int>("height")});
  }
  out.safe = {cutout.Call<int>("getSafeInsetTop"), cutout.Call<int>("getSafeInsetBottom"),
              cutout.Call<int>("getSafeInsetLeft"), cutout.Call<int>("getSafeInsetRight")};
  return out;
}

struct CutoutCase {
  const char* name;
  int api;
  std::vector<Rect> cutouts;                       // the engine's, origin bottom-left
  // Without a value the window reports the engine's cutouts; with one, this list takes their
  // place.
  std::optional<std::vector<Rect>> windowCutouts;  // what the window reports, when it differs
  std::optional<Insets> expected;
};

TEST(WindowInsetsTest, TheCutoutChainAnswersFromTheProfileInAndroidCoordinates) {
  // The Android top is screen height minus y minus height. The hole gives 2340 - 2270 - 60 = 10
  // and ends at 70, which is the top inset. The strip gives 2340 - 0 - 40 = 2300 and a bottom
  // inset of 40. The side cutout gives 2340 - 1000 - 200 = 1140 and insets the left by its width
  // of 80.
  const CutoutCase cases[] = {
      {"top notch, seen by engine and window",
       30,
       {{440, 2240, 200, 100}},
       std::nullopt,
       Insets{{{440, 0, 200, 100}}, {100, 0, 0, 0}}},
      {"window only: the engine reports none",
       28,
       {},
       std::vector<Rect>{{440, 2240, 200, 100}},
       Insets{{{440, 0, 200, 100}}, {100, 0, 0, 0}}},
      {"top hole and bottom strip",
       33,
       {{980, 2270, 60, 60}, {0, 0, 1080, 40}},
       std::nullopt,
       Insets{{{980, 10, 60, 60}, {0, 2300, 1080, 40}}, {70, 40, 0, 0}}},
      {"side cutout insets the left edge",
       31,
       {{0, 1000, 80, 200}},
       std::nullopt,
       Insets{{{0, 1140, 80, 200}}, {0, 0, 80, 0}}},
      {"no cutout: no DisplayCutout", 30, {}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // A new player per case keeps one case's device settings out of the next.
    Player player;
    player.device().apiLevel = c.api;
    player.device().screenWidth = 1080;
    player.device().screenHeight = 2340;
    player.device().cutouts = c.cutouts;
    player.device().windowCutouts = c.windowCutouts;
    EXPECT_EQ(ReadInsets(), c.expected) << c.name;
  }
}

TEST(WindowInsetsTest, MembersNewerThanTheDeviceDoNotExist) {
  Player player;
  // A cutout is present, so only the API level can be the reason for a failure below.
  player.device().cutouts = {{440, 2240, 200, 100}};
  // At 27 the chain breaks at its last step; at 22 it already breaks one step earlier, at
  // getRootWindowInsets.
  const std::pair<int, const char*> cases[] = {
      {27,
       "java.lang.NoSuchMethodError: no non-static method with name='getDisplayCutout' "
       "signature='()Ljava/lang/Object;' in class Landroid/view/WindowInsets;"},
      {22,
       "java.lang.NoSuchMethodError: no non-static method with name='getRootWindowInsets' "
       "signature='()Ljava/lang/Object;' in class Landroid/view/View;"},
  };
  for (const auto& [api, what] : cases) {
    player.device().apiLevel = api;
    try {
      ReadInsets();
      ADD_FAILURE() << api;
    } catch (const AndroidJavaException& e) {
      EXPECT_STREQ(e.what(), what);
    }
  }
  // The loop left the level at 22, where the class itself is missing and its construction throws.
  EXPECT_THROW(AndroidJavaClass("android.view.DisplayCutout"), AndroidJavaException);
  player.device().apiLevel = 28;
  EXPECT_EQ(AndroidJavaClass("android.view.DisplayCutout").name(), "android.view.DisplayCutout");
}

TEST(WindowInsetsTest, EachInsetsReadSeesTheCutoutsOfThatMoment) {
  SimulatedDevice::Reset();
  Player player;
  EXPECT_EQ(ReadInsets(), std::nullopt);
  // The rectangle ends at 1820 + 100 = 1920. The expected top of 0 therefore relies on the default
  // screen being 1920 high.
  player.device().cutouts = {{440, 1820, 200, 100}};  // delivered late, as some devices do
  ASSERT_TRUE(ReadInsets());
  EXPECT_EQ(ReadInsets()->rects, (std::vector<std::array<int, 4>>{{440, 0, 200, 100}}));
  // One walk before the cutout was set and two after it make three. The walk that found no cutout
  // is logged too.
  EXPECT_EQ(JavaCallLog::CallsOf("getRootWindowInsets").size(), 3u);
}

}  // namespace
}  // namespace quarle::engine
