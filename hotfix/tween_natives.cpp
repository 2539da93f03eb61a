// Internal calls of Quarle.Native.TweenNative: tweens for hot-fix code on the player's tween
// manager. A tween crosses as the id of its handle here; handles of tweens that have ended are
// dropped as new ones come, and an id that is gone makes every call do nothing. A hot-fix
// getter or setter that throws is logged with its stack trace and kills its tween (it would
// fail again every frame); a callback that throws is logged and the tween goes on.
#include <mono/metadata/object.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "engine/clr/clr_runtime.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/dotween.h"
#include "engine/tween/tween_shortcuts.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/hot_fix_listener.h"
#include "hotfix/live_object.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "hotfix/tween_handles.h"

namespace quarle {
namespace {

using engine::Tween;
using engine::TweenCore;
using engine::Vector3;

// Selectors shared with TweenNative.cs.
enum Shortcut { kMove = 0, kLocalMove = 1, kScale = 2, kAnchorPos = 3 };
// What Set may change. The setting's value crosses as one float: the ease as its number, the delay
// as it is, and the other four as flags where anything but 0 means true.
enum Setting { kEase = 0, kDelay = 1, kUpdate = 2, kRelative = 3, kAutoKill = 4, kFrom = 5 };
// The events SetCallback can attach to. kOnWaypointChange is the odd one out: its delegate takes
// an int, so it is handled before the others.
enum Callback {
  kOnStart = 0,
  kOnUpdate = 1,
  kOnStepComplete = 2,
  kOnComplete = 3,
  kOnKill = 4,
  kOnWaypointChange = 5
};
// What Control can do. kKill and kKillComplete are the same operation and differ in the flag
// passed to Kill.
enum Operation { kKill = 0, kKillComplete = 1, kComplete = 2, kPause = 3, kPlay = 4, kRestart = 5 };
// What Query can answer. The answers share one float return, so the yes-or-no questions give 1 or
// 0.
enum Question { kIsActive = 0, kIsPlaying = 1, kIsComplete = 2, kElapsed = 3, kCompletedLoops = 4 };

// The store behind the ids. Numbers count up from 1 and a dropped number is not given out again,
// so an old id finds nothing instead of a newer tween. `pruneAt` is the size at which KeepTween
// next clears out ended tweens.
struct Handles {
  std::unordered_map<std::int32_t, Tween> byId;
  std::int32_t next = 1;
  std::size_t pruneAt = 64;
};

// Created on first use and shared by the internal calls and by KeepTween and FindTween. There is
// no lock, so its users have to stay on one thread.
Handles& TheHandles() {
  static Handles handles;
  return handles;
}

// The pointer leads into the map. It survives the adding of other entries, but not the removal of
// its own, so it should not be kept across a KeepTween, which may prune.
Tween* Find(std::int32_t id) {
  auto found = TheHandles().byId.find(id);
  return found != TheHandles().byId.end() ? &found->second : nullptr;
}

// The tween a getter or setter belongs to, set once the tween exists.
using Owner = std::shared_ptr<std::weak_ptr<TweenCore>>;

// Kills the tween without completing it. The owner cell is empty until the tween has been stored
// in it, and the lock also fails once the tween is gone; in both cases nothing happens.
void KillOwner(const Owner& owner) {
  if (std::shared_ptr<TweenCore> core = owner->lock()) core->Kill(false);
}

// Wraps a hot-fix getter so that an exception does not reach the tween manager. A missing getter
// is refused when the tween is made, not at the first frame.
template <typename T>
std::function<T()> GuardGetter(std::function<T()> get, Owner owner) {
  if (!get) throw std::invalid_argument("DOTween.To: no getter");
  return [get = std::move(get), owner = std::move(owner)] {
    // Returned as it is when the getter throws, so the tween still receives a number, 0 for float
    // and int, in the step in which it is killed.
    T value{};
    if (!GuardedHotFixCall("a tween's getter", [&] { value = get(); })) KillOwner(owner);
    return value;
  };
}

// The counterpart of GuardGetter. There is no value to give back, so a setter that throws just
// ends its tween.
template <typename T>
std::function<void(T)> GuardSetter(std::function<void(T)> set, Owner owner) {
  if (!set) throw std::invalid_argument("DOTween.To: no setter");
  return [set = std::move(set), owner = std::move(owner)](T value) {
    if (!GuardedHotFixCall("a tween's setter", [&] { set(value); })) KillOwner(owner);
  };
}

std::int32_t ToFloat(MonoObject* getter, MonoObject* setter, float endValue, float duration) {
  return NativeCall([&] {
    // The guards are needed to construct the tween, yet must be able to kill it. They share this
    // cell, which is filled once the tween exists. It holds a weak pointer because the tween owns
    // the guards, and a strong one would form a cycle that keeps the tween alive.
    auto owner = std::make_shared<std::weak_ptr<TweenCore>>();
    auto core = std::make_shared<engine::ValueTween<float>>(
        GuardGetter(DelegateAdapters::Take<float()>(getter), owner),
        GuardSetter(DelegateAdapters::Take<void(float)>(setter), owner), endValue);
    // The duration and the owner cell are both set before Add. From then on the manager may call
    // the getter, and a failure must find its tween in the cell.
    core->duration = duration;
    *owner = core;
    return KeepTween(engine::DOTween::Add(core));
  });
}

// Whole numbers through a float tween: each step is rounded to the nearest integer (ties to
// even), as the tweening library does for integer values.
std::int32_t ToInt(MonoObject* getter, MonoObject* setter, std::int32_t endValue, float duration) {
  return NativeCall([&] {
    auto owner = std::make_shared<std::weak_ptr<TweenCore>>();
    auto get = GuardGetter(DelegateAdapters::Take<std::int32_t()>(getter), owner);
    auto set = GuardSetter(DelegateAdapters::Take<void(std::int32_t)>(setter), owner);
    // The guards work on integers, and these two lambdas convert around them. In the default
    // rounding mode 2.4 is set as 2, 2.5 as 2 and 3.5 as 4. A float holds whole numbers exactly up
    // to 16,777,216 in size; beyond that, neighbouring integers can fall together.
    auto core = std::make_shared<engine::ValueTween<float>>(
        [get] { return static_cast<float>(get()); },
        [set](float value) { set(static_cast<std::int32_t>(std::nearbyint(value))); },
        static_cast<float>(endValue));
    core->duration = duration;
    *owner = core;
    return KeepTween(engine::DOTween::Add(core));
  });
}

// The outcome of the guarded call is ignored on purpose, since a failing callback must not end the
// tween. The wrapper is never empty itself, so callers test the inner function first.
std::function<void()> GuardCallback(std::function<void()> call) {
  return [call = std::move(call)] { GuardedHotFixCall("a tween's callback", call); };
}

std::int32_t DelayedCall(float delay, MonoObject* callback, MonoBoolean ignoreTimeScale) {
  return NativeCall([&] {
    std::function<void()> call = DelegateAdapters::Take<void()>(callback);
    // Checked before wrapping: GuardCallback would turn an empty function into a callable one, and
    // the mistake would show only after the delay.
    if (!call) throw std::invalid_argument("DOTween.DelayedCall: no callback");
    return KeepTween(
        engine::DOTween::DelayedCall(delay, GuardCallback(std::move(call)), ignoreTimeScale != 0));
  });
}

// Finds the object a tween is to move by its instance id, with one wording for the error. The type
// asked for matters: kAnchorPos needs a RectTransform, the other shortcuts a Transform.
template <typename T>
T& Live(std::int32_t id) {
  return LiveObject<T>(id, "the tween's target");
}

std::int32_t ShortcutTween(std::int32_t kind, std::int32_t targetId, const Vector3* end, float duration) {
  return NativeCall([&] {
    switch (kind) {
      case kMove:
        return KeepTween(engine::DOMove(&Live<engine::Transform>(targetId), *end, duration));
      case kLocalMove:
        return KeepTween(engine::DOLocalMove(&Live<engine::Transform>(targetId), *end, duration));
      case kScale:
        return KeepTween(engine::DOScale(&Live<engine::Transform>(targetId), *end, duration));
      case kAnchorPos:
        // An anchored position has two components, so z is dropped: an end of (10, 20, 5) moves
        // the target to (10, 20).
        return KeepTween(
            engine::DOAnchorPos(&Live<engine::RectTransform>(targetId), {end->x, end->y}, duration));
      default:
        throw std::invalid_argument("no such tween shortcut");
    }
  });
}

// Starts a tween along a list of points. A null or empty path throws, as there would be nowhere to
// go.
std::int32_t Path(std::int32_t targetId, MonoArray* path, float duration, std::int32_t type) {
  return NativeCall([&] {
    if (path == nullptr || mono_array_length(path) == 0) throw std::invalid_argument("DOPath: no waypoints");
    // The points are copied out of the managed array, so the tween does not depend on it
    // afterwards. They are read as whole Vector3 structs, which requires the managed struct to
    // have the same layout.
    std::vector<Vector3> points(mono_array_length(path));
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = mono_array_get(path, Vector3, i);
    // Type 1 gives the curved path, and every other number falls back to straight lines without an
    // error.
    return KeepTween(engine::DOPath(&Live<engine::Transform>(targetId), std::move(points), duration,
                                    type == 1 ? engine::PathType::CatmullRom : engine::PathType::Linear));
  });
}

void Set(std::int32_t id, std::int32_t what, float value) {
  NativeCall([&] {
    // The id is checked before the selector, so a tween that is gone makes even an unknown setting
    // pass quietly. With a tween found, an unknown setting throws.
    Tween* tween = Find(id);
    if (tween == nullptr) return;
    switch (what) {
      case kEase:
        // The ease arrives as a float and goes through int to the enum, so 6.0 becomes the ease
        // numbered 6. The managed numbering has to equal that of engine::Ease.
        tween->SetEase(static_cast<engine::Ease>(static_cast<int>(value)));
        break;
      case kDelay:
        tween->SetDelay(value);
        break;
      case kUpdate:
        tween->SetUpdate(value != 0);
        break;
      case kRelative:
        tween->SetRelative(value != 0);
        break;
      case kAutoKill:
        tween->SetAutoKill(value != 0);
        break;
      case kFrom:
        tween->From(value != 0);
        break;
      default:
        throw std::invalid_argument("no such tween setting");
    }
  });
}

// Both numbers go to the tween as they come. `type` is cast straight to engine::LoopType, so the
// managed enum must use the same numbers.
void SetLoops(std::int32_t id, std::int32_t loops, std::int32_t type) {
  NativeCall([&] {
    if (Tween* tween = Find(id)) tween->SetLoops(loops, static_cast<engine::LoopType>(type));
  });
}

void SetCallback(std::int32_t id, std::int32_t which, MonoObject* callback) {
  NativeCall([&] {
    Tween* tween = Find(id);
    if (tween == nullptr) return;
    // This event passes the index of the waypoint, so the delegate is taken with another signature
    // and gets its own guard. It has to return here, before the code below takes the same delegate
    // as one without arguments.
    if (which == kOnWaypointChange) {
      std::function<void(int)> call;
      if (auto taken = DelegateAdapters::Take<void(std::int32_t)>(callback))
        call = [taken](int index) { GuardedHotFixCall("a tween's callback", [&] { taken(index); }); };
      tween->OnWaypointChange(std::move(call));
      return;
    }
    std::function<void()> call = DelegateAdapters::Take<void()>(callback);
    // A null delegate stays an empty function and is handed to the tween that way. Wrapping it
    // would give the tween a callable that fails each time it is called.
    if (call) call = GuardCallback(std::move(call));
    switch (which) {
      case kOnStart:
        tween->OnStart(std::move(call));
        break;
      case kOnUpdate:
        tween->OnUpdate(std::move(call));
        break;
      case kOnStepComplete:
        tween->OnStepComplete(std::move(call));
        break;
      case kOnComplete:
        tween->OnComplete(std::move(call));
        break;
      case kOnKill:
        tween->OnKill(std::move(call));
        break;
      default:
        throw std::invalid_argument("no such tween callback");
    }
  });
}

void Control(std::int32_t id, std::int32_t operation) {
  NativeCall([&] {
    Tween* tween = Find(id);
    if (tween == nullptr) return;
    switch (operation) {
      case kKill:
      case kKillComplete:
        // One call serves both selectors: the comparison gives false for kKill and true for
        // kKillComplete.
        return tween->Kill(operation == kKillComplete);
      case kComplete:
        return tween->Complete();
      case kPause:
        return tween->Pause();
      case kPlay:
        return tween->Play();
      case kRestart:
        return tween->Restart();
      default:
        throw std::invalid_argument("no such tween operation");
    }
  });
}

// Reads one fact about a tween. A dropped id and an unknown question both answer 0, so an elapsed
// time of 0 does not prove that the tween still exists; kIsActive is the question for that.
float Query(std::int32_t id, std::int32_t question) {
  const Tween* tween = Find(id);
  if (tween == nullptr) return 0;
  switch (question) {
    case kIsActive:
      return tween->IsActive() ? 1 : 0;
    case kIsPlaying:
      return tween->IsPlaying() ? 1 : 0;
    case kIsComplete:
      return tween->IsComplete() ? 1 : 0;
    case kElapsed:
      return tween->Elapsed();
    case kCompletedLoops:
      return static_cast<float>(tween->CompletedLoops());
    default:
      return 0;
  }
}

std::int32_t KillTarget(std::int32_t targetId, MonoBoolean complete) {
  return NativeCall([&] {
    // Looked up with FindById, not with Live, because a target that no longer exists is a normal
    // case here: the answer is 0 tweens and no error.
    engine::Object* target = engine::Object::FindById(targetId);
    return target != nullptr ? engine::DOTween::Kill(target, complete != 0) : 0;
  });
}

std::int32_t KillAll(MonoBoolean complete) {
  return NativeCall([&] { return engine::DOTween::KillAll(complete != 0); });
}

std::int32_t TotalActive() { return engine::DOTween::TotalActiveTweens(); }

}  // namespace

std::int32_t KeepTween(engine::Tween tween) {
  Handles& handles = TheHandles();
  // Ended tweens are cleared in batches, so most calls skip the scan. The first one comes with 64
  // handles stored. If 10 of them are still active, the next limit is 10 * 2 + 64 = 84; if all 64
  // are, it is 192. The limit grows with the live tweens, which keeps long-running ones from
  // causing a scan at every call.
  if (handles.byId.size() >= handles.pruneAt) {
    std::erase_if(handles.byId, [](const auto& entry) { return !entry.second.IsActive(); });
    handles.pruneAt = handles.byId.size() * 2 + 64;
  }
  // Taken after the pruning and before the tween is moved into the map. The number is the whole
  // managed handle.
  const std::int32_t id = handles.next++;
  handles.byId.emplace(id, std::move(tween));
  return id;
}

// Makes the lookup available outside this file's unnamed namespace. The pointer has the same limit
// as in Find: use it at once and do not keep it.
engine::Tween* FindTween(std::int32_t id) { return Find(id); }

void RegisterTweenNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.TweenNative::";
  ClrRuntime::AddInternalCall(prefix + "ToFloat", &ToFloat);
  ClrRuntime::AddInternalCall(prefix + "ToInt", &ToInt);
  ClrRuntime::AddInternalCall(prefix + "DelayedCall", &DelayedCall);
  // The managed name is Shortcut, but that word is taken by the enum above, so the function is
  // called ShortcutTween. The string has to follow the managed declaration, not the C++ name.
  ClrRuntime::AddInternalCall(prefix + "Shortcut", &ShortcutTween);
  ClrRuntime::AddInternalCall(prefix + "Path", &Path);
  ClrRuntime::AddInternalCall(prefix + "Set", &Set);
  ClrRuntime::AddInternalCall(prefix + "SetLoops", &SetLoops);
  ClrRuntime::AddInternalCall(prefix + "SetCallback", &SetCallback);
  ClrRuntime::AddInternalCall(prefix + "Control", &Control);
  ClrRuntime::AddInternalCall(prefix + "Query", &Query);
  ClrRuntime::AddInternalCall(prefix + "KillTarget", &KillTarget);
  ClrRuntime::AddInternalCall(prefix + "KillAll", &KillAll);
  ClrRuntime::AddInternalCall(prefix + "TotalActive", &TotalActive);
}

}  // namespace quarle
