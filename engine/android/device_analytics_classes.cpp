// The analytics and attribution SDKs as the game reaches them: ThinkingData
// (ThinkingAnalyticsSDK: one instance per app id, events, account login, automatic events,
// its own logging) and Adjust (AdjustConfig with its log level, AdjustEvent, Adjust.onCreate
// and trackEvent). Neither answers anything; Adjust writes its log lines, at the configured
// level, to the scene object named by AdjustConfig.setLogReceiver ("OnLog"), as the SDK's
// engine plugin routes them. No line carries the app token.

#include <map>

#include "engine/android/android_java_exception.h"
#include "engine/android/device_classes.h"
#include "engine/android/java_call_log.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/java_instance.h"
#include "engine/android/native_messages.h"

namespace quarle::engine {
namespace {

constexpr const char* kThinking = "cn.thinkingdata.android.ThinkingAnalyticsSDK";
constexpr const char* kLogLevel = "com.adjust.sdk.LogLevel";
constexpr const char* kConfig = "com.adjust.sdk.AdjustConfig";
constexpr const char* kEvent = "com.adjust.sdk.AdjustEvent";
constexpr const char* kAdjust = "com.adjust.sdk.Adjust";

class ThinkingInstance final : public JavaInstance {
 public:
  ThinkingInstance(const JavaClass& c, std::string appId) : JavaInstance(c), appId(std::move(appId)) {}
  const std::string appId;
};

class LogLevelInstance final : public JavaInstance {
 public:
  LogLevelInstance(const JavaClass& c, std::string name, int priority)
      : JavaInstance(c), name(std::move(name)), priority(priority) {}
  const std::string name;
  const int priority;  // lower: more lines
};

class ConfigInstance final : public JavaInstance {
 public:
  ConfigInstance(const JavaClass& c, std::string environment)
      : JavaInstance(c), environment(std::move(environment)) {}
  const std::string environment;
  std::shared_ptr<LogLevelInstance> logLevel;  // INFO when unset
  std::string logReceiver;
};

class EventInstance final : public JavaInstance {
 public:
  EventInstance(const JavaClass& c, std::string token) : JavaInstance(c), token(std::move(token)) {}
  const std::string token;
};

struct Level {
  const char* name;
  int priority;
  char tag;
};
constexpr Level kLevels[] = {{"VERBOSE", 2, 'v'}, {"DEBUG", 3, 'd'}, {"INFO", 4, 'i'},
                             {"WARN", 5, 'w'},    {"ERROR", 6, 'e'}, {"SUPPRESS", 8, 's'}};
constexpr int kInfo = 4;
constexpr int kVerbose = 2;
constexpr int kError = 6;

// The level instances, one per name, as enum constants are.
std::shared_ptr<LogLevelInstance> LevelNamed(const char* name) {
  static std::map<std::string, std::shared_ptr<LogLevelInstance>> levels;
  auto& level = levels[name];
  if (!level)
    for (const Level& l : kLevels)
      if (std::string(l.name) == name)
        level = std::make_shared<LogLevelInstance>(JavaClassRegistry::Get().Require(kLogLevel), l.name,
                                                   l.priority);
  return level;
}

// Adjust's log line, as the SDK formats it ("[Adjust]i: ..."), sent to the configured
// receiver when the configured level lets it through.
void AdjustLog(const ConfigInstance& config, int priority, const std::string& text) {
  const int threshold = config.logLevel ? config.logLevel->priority : kInfo;
  if (config.logReceiver.empty() || priority < threshold) return;
  char tag = '?';
  for (const Level& l : kLevels)
    if (l.priority == priority) tag = l.tag;
  NativeMessages::Send(config.logReceiver, "OnLog", std::string("[Adjust]") + tag + ": " + text);
}

// The configuration Adjust was started with: the one of its last onCreate.
std::shared_ptr<ConfigInstance> StartedConfig() {
  const auto create = JavaCallLog::LastCallOf("onCreate", kAdjust);
  return create ? std::dynamic_pointer_cast<ConfigInstance>(create->args.at(0).AsObject()) : nullptr;
}

void RegisterThinkingData(JavaClassRegistry& registry) {
  using T = JavaType;
  const auto nothing = [](const JavaCallContext&) { return JavaValue(); };
  registry.Define(kThinking)
      .StaticMethod("sharedInstance", {T::Object("android.content.Context"), T::String(), T::String()},
                    T::Object(kThinking),
                    [](const JavaCallContext& c) {
                      static std::map<std::string, std::shared_ptr<ThinkingInstance>> instances;
                      if (c.String(1).empty()) throw AndroidJavaException::IllegalArgument("appId is empty");
                      auto& instance = instances[c.String(1)];
                      if (!instance) instance = std::make_shared<ThinkingInstance>(c.javaClass, c.String(1));
                      return JavaValue(instance);
                    })
      .StaticMethod("enableTrackLog", {T::Boolean()}, T::Void(), nothing)
      .Method("track", {T::String()}, T::Void(), nothing)
      .Method("track", {T::String(), T::Object("org.json.JSONObject")}, T::Void(), nothing)
      .Method("login", {T::String()}, T::Void(), nothing)
      // The automatic events as the engine plugin passes them: the event flags (app start 1,
      // app install 32, ...) and the properties added to them.
      .Method("enableAutoTrack", {T::Int(), T::Object("org.json.JSONObject")}, T::Void(), nothing);
}

void RegisterAdjust(JavaClassRegistry& registry) {
  using T = JavaType;
  JavaClass& levels = registry.Define(kLogLevel);
  for (const Level& l : kLevels)
    levels.StaticField(l.name, T::Object(kLogLevel),
                       [name = l.name](JavaInstance*) { return JavaValue(LevelNamed(name)); });

  registry.Define(kConfig)
      .Constructor({T::Object("android.content.Context"), T::String(), T::String()},
                   [](const JavaCallContext& c) {
                     if (c.String(1).empty())
                       throw AndroidJavaException::IllegalArgument("Missing App Token");
                     if (c.String(2) != "production" && c.String(2) != "sandbox")
                       throw AndroidJavaException::IllegalArgument("Unknown environment " + c.String(2));
                     return std::make_shared<ConfigInstance>(c.javaClass, c.String(2));
                   })
      .Method("setLogLevel", {T::Object(kLogLevel)}, T::Void(),
              [](const JavaCallContext& c) {
                c.Self<ConfigInstance>().logLevel = std::dynamic_pointer_cast<LogLevelInstance>(c.Object(0));
                return JavaValue();
              })
      .Method("setLogReceiver", {T::String()}, T::Void(), [](const JavaCallContext& c) {
        c.Self<ConfigInstance>().logReceiver = c.String(0);
        return JavaValue();
      });

  // As the analytics SDK does, an event without a token is not an error of the caller: it is
  // logged, made, and dropped when tracked.
  registry.Define(kEvent).Constructor({T::String()}, [](const JavaCallContext& c) {
    if (c.String(0).empty())
      if (const auto config = StartedConfig()) AdjustLog(*config, kError, "Missing Event Token");
    return std::make_shared<EventInstance>(c.javaClass, c.String(0));
  });

  registry.Define(kAdjust)
      .StaticMethod(
          "onCreate", {T::Object(kConfig)}, T::Void(),
          [](const JavaCallContext& c) {
            const auto config = std::dynamic_pointer_cast<ConfigInstance>(c.Object(0));
            if (!config) throw AndroidJavaException::NullPointer("Adjust.onCreate: no AdjustConfig");
            AdjustLog(*config, kVerbose,
                      "Log level: " + (config->logLevel ? config->logLevel->name : std::string("INFO")));
            AdjustLog(*config, kInfo, "Adjust started in the " + config->environment + " environment");
            return JavaValue();
          })
      .StaticMethod("trackEvent", {T::Object(kEvent)}, T::Void(), [](const JavaCallContext& c) {
        const auto event = std::dynamic_pointer_cast<EventInstance>(c.Object(0));
        if (!event) throw AndroidJavaException::NullPointer("Adjust.trackEvent: no AdjustEvent");
        // Before onCreate the SDK has nowhere to send the event, nor its lines.
        if (const auto config = StartedConfig()) {
          if (event->token.empty()) {
            AdjustLog(*config, kError, "Event not initialized correctly");
            return JavaValue();
          }
          AdjustLog(*config, kVerbose, "Tracking event " + event->token);
          AdjustLog(*config, kInfo, "Event tracked: " + event->token);
        }
        return JavaValue();
      });
}

}  // namespace

void RegisterAnalyticsClasses(JavaClassRegistry& registry) {
  RegisterThinkingData(registry);
  RegisterAdjust(registry);
}

}  // namespace quarle::engine
