// android.os.Build$VERSION (the API level of the device profile) and android.os.StatFs (the
// real file system under a path, through statvfs, as Android's own StatFs reads it).

#include <sys/statvfs.h>

#include "engine/android/android_java_exception.h"
#include "engine/android/device_classes.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/java_instance.h"
#include "engine/android/simulated_device.h"

namespace quarle::engine {
namespace {

class StatFsInstance final : public JavaInstance {
 public:
  StatFsInstance(const JavaClass& c, const struct statvfs& st) : JavaInstance(c), stat(st) {}
  const struct statvfs stat;
};

// The int getters truncate to 32 bits, as the Java casts do on a large volume.
std::int32_t Narrow(std::uint64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

void RegisterOsClasses(JavaClassRegistry& registry) {
  using T = JavaType;
  registry.Define("android.os.Build$VERSION").StaticField("SDK_INT", T::Int(), [](JavaInstance*) {
    return JavaValue(SimulatedDevice::ApiLevel());
  });

  // The 64-bit getters came with API level 18; older devices only have the int ones.
  registry.Define("android.os.StatFs")
      .Constructor({T::String()},
                   [](const JavaCallContext& c) {
                     struct statvfs st {};
                     const std::string path = c.String(0);
                     if (::statvfs(path.c_str(), &st) != 0)
                       throw AndroidJavaException::IllegalArgument("Invalid path: " + path);
                     return std::make_shared<StatFsInstance>(c.javaClass, st);
                   })
      .Method(
          "getBlockSizeLong", {}, T::Long(),
          [](const JavaCallContext& c) {
            return static_cast<std::int64_t>(c.Self<StatFsInstance>().stat.f_frsize);
          },
          18)
      .Method(
          "getAvailableBlocksLong", {}, T::Long(),
          [](const JavaCallContext& c) {
            return static_cast<std::int64_t>(c.Self<StatFsInstance>().stat.f_bavail);
          },
          18)
      .Method("getBlockSize", {}, T::Int(),
              [](const JavaCallContext& c) { return Narrow(c.Self<StatFsInstance>().stat.f_frsize); })
      .Method("getAvailableBlocks", {}, T::Int(),
              [](const JavaCallContext& c) { return Narrow(c.Self<StatFsInstance>().stat.f_bavail); });
}

}  // namespace quarle::engine
