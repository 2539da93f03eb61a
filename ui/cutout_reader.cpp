/*
 * Gathers display cutouts from the engine first and turns to Android only when the engine reports
 * none. The Android path checks the API level, then walks Java objects from the current activity
 * to a list of rectangles and appends them to the same vector. A Java exception on the way ends
 * the search quietly.
 */
#include "ui/cutout_reader.h"

#include <cstdint>

#include "engine/android/android_java_class.h"
#include "engine/android/android_java_exception.h"
#include "engine/android/simulated_device.h"
#include "engine/core/time.h"

namespace quarle {

using engine::AndroidJavaClass;
using engine::AndroidJavaObject;

namespace {

// Android 9 introduced DisplayCutout; older devices report cutouts through the engine only.
constexpr std::int32_t kFirstCutoutApi = 28;

// activity -> window -> decor view -> root insets -> display cutout -> bounding rects.
constexpr const char* kChain[] = {"getWindow", "getDecorView", "getRootWindowInsets", "getDisplayCutout",
                                  "getBoundingRects"};

void AppendWindowCutouts(std::vector<engine::Rect>& out) {
  AndroidJavaObject step =
      AndroidJavaClass(engine::SimulatedDevice::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
  // Each result becomes the receiver of the next call, so the order of kChain matters. The null
  // check comes before every call, and the last result is checked after the loop.
  for (const char* method : kChain) {
    if (step.IsNull()) return;
    step = step.Call<AndroidJavaObject>(method);
  }
  if (step.IsNull()) return;
  const std::int32_t count = step.Call<std::int32_t>("size");
  for (std::int32_t i = 0; i < count; ++i) {
    const AndroidJavaObject r = step.Call<AndroidJavaObject>("get", i);
    if (r.IsNull()) continue;
    // Android's Rect has left and top as fields but width and height as methods, hence Get and
    // Call. Left 400, top 0, right 680, bottom 90 becomes {400, 0, 280, 90}.
    out.push_back({static_cast<float>(r.Get<std::int32_t>("left")),
                   static_cast<float>(r.Get<std::int32_t>("top")),
                   static_cast<float>(r.Call<std::int32_t>("width")),
                   static_cast<float>(r.Call<std::int32_t>("height"))});
  }
}

}  // namespace

std::vector<engine::Rect> CutoutReader::GetCutouts() {
  std::vector<engine::Rect> cutouts = engine::Screen::cutouts();
  if (!cutouts.empty()) return cutouts;
  try {
    if (AndroidJavaClass("android.os.Build$VERSION").GetStatic<std::int32_t>("SDK_INT") < kFirstCutoutApi)
      return cutouts;
    // Filled by reference, so rectangles added before an exception are still returned.
    AppendWindowCutouts(cutouts);
  } catch (const engine::AndroidJavaException&) {
    // A member the device lacks: no cutout information beyond what was collected.
  }
  return cutouts;
}

}  // namespace quarle
