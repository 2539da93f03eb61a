// Internal calls of Quarle.Native.TextNative: UILangText's key, value and refresh, and
// PathGim's route, figure, pause and resume as hot-fix code reaches them.
#include <mono/metadata/object.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/clr/clr_runtime.h"
#include "engine/core/game_object.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/native_fields.h"
#include "hotfix/ui_natives.h"
#include "ui/path_gim.h"
#include "ui/ui_lang_text.h"

namespace quarle {
namespace {

constexpr char kLang[] = "the UILangText";
constexpr char kGim[] = "the PathGim";

UILangText& LiveLang(std::int32_t id) { return LiveObject<UILangText>(id, kLang); }
PathGim& LiveGim(std::int32_t id) { return LiveObject<PathGim>(id, kGim); }

MonoString* GetLangKey(std::int32_t id) {
  return NativeCall([&] { return ManagedText(LiveLang(id).Key()); });
}
void SetLangKey(std::int32_t id, MonoString* key) {
  NativeCall([&] { LiveLang(id).SetKey(TextOf(key)); });
}
MonoString* GetLangValue(std::int32_t id) {
  return NativeCall([&] { return ManagedText(LiveLang(id).Value()); });
}
void SetLangValue(std::int32_t id, MonoString* value) {
  NativeCall([&] { LiveLang(id).SetValue(TextOf(value)); });
}

void SetPathData(std::int32_t id, MonoBoolean reverse, MonoArray* wayPoints, float moveTime, std::int32_t moveType,
                 MonoArray* directions) {
  NativeCall([&] {
    PathGim& gim = LiveGim(id);
    if (moveType != static_cast<std::int32_t>(MoveType::Back) && moveType != static_cast<std::int32_t>(MoveType::Wait))
      throw std::invalid_argument("PathGim.SetData: no such MoveType " + std::to_string(moveType));
    std::vector<engine::Vector3> route(wayPoints != nullptr ? mono_array_length(wayPoints) : 0);
    for (std::size_t i = 0; i < route.size(); ++i) route[i] = mono_array_get(wayPoints, engine::Vector3, i);
    std::vector<AniType> types(directions != nullptr ? mono_array_length(directions) : 0);
    for (std::size_t i = 0; i < types.size(); ++i)
      types[i] = static_cast<AniType>(mono_array_get(directions, std::int32_t, i));
    gim.SetData(reverse != 0, std::move(route), moveTime, static_cast<MoveType>(moveType), std::move(types));
  });
}

void SetPathFigure(std::int32_t id, std::int32_t figureId) {
  NativeCall([&] { LiveGim(id).SetAni(dynamic_cast<engine::GameObject*>(engine::Object::FindById(figureId))); });
}

void PausePath(std::int32_t id, float seconds) {
  NativeCall([&] { LiveGim(id).Pause(seconds); });
}

}  // namespace

void RegisterTextPathNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<UILangText>("UILangText");
  ManagedComponentTypes::Register<PathGim>("PathGim");
  const std::string prefix = "Quarle.Native.TextNative::";
  ClrRuntime::AddInternalCall(prefix + "GetLangKey", &GetLangKey);
  ClrRuntime::AddInternalCall(prefix + "SetLangKey", &SetLangKey);
  ClrRuntime::AddInternalCall(prefix + "GetLangValue", &GetLangValue);
  ClrRuntime::AddInternalCall(prefix + "SetLangValue", &SetLangValue);
  ClrRuntime::AddInternalCall(prefix + "RefreshLang", &MethodCall<&UILangText::Refresh, kLang, UILangText>);
  ClrRuntime::AddInternalCall(prefix + "SetPathData", &SetPathData);
  ClrRuntime::AddInternalCall(prefix + "SetPathFigure", &SetPathFigure);
  ClrRuntime::AddInternalCall(prefix + "PausePath", &PausePath);
  ClrRuntime::AddInternalCall(prefix + "ResumePath", &MethodCall<&PathGim::Resume, kGim, PathGim>);
}

}  // namespace quarle
