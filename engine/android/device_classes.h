#pragma once
// The native classes of the simulated device, one registration function per group of
// classes, and the few instances one group hands out for another.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/android/java_value.h"

namespace quarle::engine {

class JavaClassRegistry;
class JavaInstance;

// Every group below, in dependency order.
void RegisterDeviceClasses(JavaClassRegistry& registry);

// java.lang.Object, String, Integer; java.util.ArrayList; org.json.JSONObject.
void RegisterLangClasses(JavaClassRegistry& registry);
// Context, Activity, the engine's player activity and UnityPlayer, the game's activity.
void RegisterActivityClasses(JavaClassRegistry& registry);
// android.os.Build$VERSION, android.os.StatFs.
void RegisterOsClasses(JavaClassRegistry& registry);
// The window-insets chain: Window, View, WindowInsets, DisplayCutout, Rect.
void RegisterWindowClasses(JavaClassRegistry& registry);
// The maker's SDK and utility classes.
void RegisterMakerClasses(JavaClassRegistry& registry);
// TapTap: start-up configuration, login, moments, TapDB.
void RegisterTapClasses(JavaClassRegistry& registry);
// The CSJ ad SDK and its rewarded-video plugin.
void RegisterAdClasses(JavaClassRegistry& registry);
// ThinkingData analytics and Adjust attribution.
void RegisterAnalyticsClasses(JavaClassRegistry& registry);

std::shared_ptr<JavaInstance> NewGameActivity();
std::shared_ptr<JavaInstance> NewWindow();
std::shared_ptr<JavaInstance> NewInteger(std::int32_t value);
std::shared_ptr<JavaInstance> NewArrayList(std::vector<JavaValue> items);

}  // namespace quarle::engine
