// Internal calls of Quarle.Native.PathNative: PathGim's fields, waypoint step and animation
// switches as hot-fix code reaches them, and BezierUtil's curve points.
#include <mono/metadata/object.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/clr/clr_runtime.h"
#include "engine/core/object.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "hotfix/tween_handles.h"
#include "ui/bezier_util.h"
#include "ui/path_gim.h"

namespace quarle {
namespace {

using engine::Vector3;

// Selectors shared with PathNative.cs.
enum Part { kSoldier = 0, kSpRender = 1, kAnimator = 2 };
enum Flag { kReverse = 0, kIsStart = 1 };
enum Int { kNowIndex = 0, kTestType = 1, kMoveType = 2 };
enum List { kWayPoint = 0, kAniTypeArry = 1 };

PathGim& LiveGim(std::int32_t id) { return LiveObject<PathGim>(id, "the PathGim"); }

void OnWaypointChange(std::int32_t id, std::int32_t index) {
  NativeCall([&] { LiveGim(id).OnWaypointChange(index); });
}

void SetAnimation(std::int32_t id, std::int32_t type, MonoBoolean back, MonoBoolean idle) {
  NativeCall([&] {
    PathGim& gim = LiveGim(id);
    if (idle)
      gim.SetIdleState(static_cast<AniType>(type), back != 0);
    else
      gim.SetMoveAni(static_cast<AniType>(type), back != 0);
  });
}

MonoObject* GetPart(std::int32_t id, std::int32_t which) {
  return NativeCall([&] {
    PathGim& gim = LiveGim(id);
    switch (which) {
      case kSoldier:
        return FrameworkClasses::Wrap(gim.soldier.Get());
      case kSpRender:
        return FrameworkClasses::Wrap(gim.spRender.Get());
      case kAnimator:
        return FrameworkClasses::Wrap(gim.animator.Get());
      default:
        throw std::invalid_argument("PathGim has no such part");
    }
  });
}

// The movement's handle, 0 before SetAni. One handle per PathGim and movement, so code that
// reads `tween` every frame does not add handles.
std::int32_t GetTween(std::int32_t id) {
  return NativeCall([&]() -> std::int32_t {
    const PathGim& gim = LiveGim(id);
    if (gim.tween.core() == nullptr) return 0;
    static std::unordered_map<std::int32_t, std::int32_t> handles;  // PathGim id -> handle
    if (auto found = handles.find(id); found != handles.end()) {
      const engine::Tween* kept = FindTween(found->second);
      if (kept != nullptr && kept->core() == gim.tween.core()) return found->second;
    }
    if (handles.size() >= 256)
      std::erase_if(handles, [](const auto& entry) { return !engine::Object::IsAlive(entry.first); });
    return handles[id] = KeepTween(gim.tween);
  });
}

bool& FlagAt(PathGim& gim, std::int32_t which) {
  if (which == kReverse) return gim.reverse;
  if (which == kIsStart) return gim.isStart;
  throw std::invalid_argument("PathGim has no such flag");
}
MonoBoolean GetFlag(std::int32_t id, std::int32_t which) {
  return NativeCall([&]() -> MonoBoolean { return FlagAt(LiveGim(id), which); });
}
void SetFlag(std::int32_t id, std::int32_t which, MonoBoolean value) {
  NativeCall([&] { FlagAt(LiveGim(id), which) = value != 0; });
}

std::int32_t GetInt(std::int32_t id, std::int32_t which) {
  return NativeCall([&]() -> std::int32_t {
    const PathGim& gim = LiveGim(id);
    switch (which) {
      case kNowIndex:
        return gim.nowIndex;
      case kTestType:
        return static_cast<std::int32_t>(gim.testType);
      case kMoveType:
        return static_cast<std::int32_t>(gim.moveType);
      default:
        throw std::invalid_argument("PathGim has no such number");
    }
  });
}
// moveType takes only Back and Wait: the end of a pass knows no other.
void SetInt(std::int32_t id, std::int32_t which, std::int32_t value) {
  NativeCall([&] {
    PathGim& gim = LiveGim(id);
    switch (which) {
      case kNowIndex:
        gim.nowIndex = value;
        break;
      case kTestType:
        gim.testType = static_cast<AniType>(value);
        break;
      case kMoveType:
        if (value != static_cast<std::int32_t>(MoveType::Back) &&
            value != static_cast<std::int32_t>(MoveType::Wait))
          throw std::invalid_argument("PathGim: no such MoveType " + std::to_string(value));
        gim.moveType = static_cast<MoveType>(value);
        break;
      default:
        throw std::invalid_argument("PathGim has no such number");
    }
  });
}

float GetMoveTime(std::int32_t id) {
  return NativeCall([&] { return LiveGim(id).MoveTime; });
}
void SetMoveTime(std::int32_t id, float value) {
  NativeCall([&] { LiveGim(id).MoveTime = value; });
}

std::int32_t GetCount(std::int32_t id, std::int32_t which) {
  return NativeCall([&]() -> std::int32_t {
    const PathGim& gim = LiveGim(id);
    if (which == kWayPoint) return static_cast<std::int32_t>(gim.WayPoint.size());
    if (which == kAniTypeArry) return static_cast<std::int32_t>(gim.aniTypeArry.size());
    throw std::invalid_argument("PathGim has no such list");
  });
}

// The managed array's length bounds the copy: it was sized by GetCount a moment before.
template <typename Element, typename Source, typename Convert>
void CopyInto(const std::vector<Source>& from, MonoArray* into, Convert convert) {
  if (into == nullptr) throw std::invalid_argument("no array to copy into");
  const std::size_t n = std::min<std::size_t>(from.size(), mono_array_length(into));
  for (std::size_t i = 0; i < n; ++i) mono_array_set(into, Element, i, convert(from[i]));
}
template <typename Element, typename Target, typename Convert>
std::vector<Target> VectorOf(MonoArray* array, Convert convert) {
  std::vector<Target> out(array != nullptr ? mono_array_length(array) : 0);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = convert(mono_array_get(array, Element, i));
  return out;
}
Vector3 Same(Vector3 v) { return v; }

void CopyWayPoint(std::int32_t id, MonoArray* into) {
  NativeCall([&] { CopyInto<Vector3>(LiveGim(id).WayPoint, into, Same); });
}
void SetWayPoint(std::int32_t id, MonoArray* route) {
  NativeCall([&] { LiveGim(id).WayPoint = VectorOf<Vector3, Vector3>(route, Same); });
}
void CopyAniTypeArry(std::int32_t id, MonoArray* into) {
  NativeCall([&] {
    CopyInto<std::int32_t>(LiveGim(id).aniTypeArry, into,
                           [](AniType t) { return static_cast<std::int32_t>(t); });
  });
}
void SetAniTypeArry(std::int32_t id, MonoArray* directions) {
  NativeCall([&] {
    LiveGim(id).aniTypeArry =
        VectorOf<std::int32_t, AniType>(directions, [](std::int32_t t) { return static_cast<AniType>(t); });
  });
}

void GetBeizerList(const Vector3* start, const Vector3* control, const Vector3* end, MonoArray* into) {
  NativeCall([&] {
    if (into == nullptr) throw std::invalid_argument("no array to fill");
    const auto segments = static_cast<std::int32_t>(mono_array_length(into));
    CopyInto<Vector3>(BezierUtil::GetBeizerList(*start, *control, *end, segments), into, Same);
  });
}

void CalculateCubicBezierPoint(float t, const Vector3* p0, const Vector3* p1, const Vector3* p2,
                               Vector3* point) {
  *point = BezierUtil::CalculateCubicBezierPoint(t, *p0, *p1, *p2);
}

}  // namespace

void RegisterUiPathNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.PathNative::";
  ClrRuntime::AddInternalCall(prefix + "OnWaypointChange", &OnWaypointChange);
  ClrRuntime::AddInternalCall(prefix + "SetAnimation", &SetAnimation);
  ClrRuntime::AddInternalCall(prefix + "GetPart", &GetPart);
  ClrRuntime::AddInternalCall(prefix + "GetTween", &GetTween);
  ClrRuntime::AddInternalCall(prefix + "GetFlag", &GetFlag);
  ClrRuntime::AddInternalCall(prefix + "SetFlag", &SetFlag);
  ClrRuntime::AddInternalCall(prefix + "GetInt", &GetInt);
  ClrRuntime::AddInternalCall(prefix + "SetInt", &SetInt);
  ClrRuntime::AddInternalCall(prefix + "GetMoveTime", &GetMoveTime);
  ClrRuntime::AddInternalCall(prefix + "SetMoveTime", &SetMoveTime);
  ClrRuntime::AddInternalCall(prefix + "GetCount", &GetCount);
  ClrRuntime::AddInternalCall(prefix + "CopyWayPoint", &CopyWayPoint);
  ClrRuntime::AddInternalCall(prefix + "SetWayPoint", &SetWayPoint);
  ClrRuntime::AddInternalCall(prefix + "CopyAniTypeArry", &CopyAniTypeArry);
  ClrRuntime::AddInternalCall(prefix + "SetAniTypeArry", &SetAniTypeArry);
  ClrRuntime::AddInternalCall(prefix + "GetBeizerList", &GetBeizerList);
  ClrRuntime::AddInternalCall(prefix + "CalculateCubicBezierPoint", &CalculateCubicBezierPoint);
}

}  // namespace quarle
