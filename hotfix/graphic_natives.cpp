// Internal calls of Quarle.Native.GraphicNative: the engine's Text as hot-fix code reaches it
// (GetComponent<Text>(), its string and size).
#include <mono/metadata/object.h>

#include <cstdint>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/ui/text.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"

namespace quarle {
namespace {

engine::Text& LiveText(std::int32_t id) { return LiveObject<engine::Text>(id, "the Text"); }

MonoString* GetText(std::int32_t id) {
  return NativeCall([&] { return ManagedText(LiveText(id).text()); });
}

void SetText(std::int32_t id, MonoString* value) {
  NativeCall([&] { LiveText(id).SetText(TextOf(value)); });
}

std::int32_t GetFontSize(std::int32_t id) {
  return NativeCall([&] { return static_cast<std::int32_t>(LiveText(id).fontSize()); });
}

// The font draws sizes from 1 to its largest; a size outside that is kept as given and drawn
// at the nearest one, as a document's size is.
void SetFontSize(std::int32_t id, std::int32_t size) {
  NativeCall([&] { LiveText(id).SetFontSize(size); });
}

}  // namespace

void RegisterGraphicNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<engine::Text>("Text");
  const std::string prefix = "Quarle.Native.GraphicNative::";
  ClrRuntime::AddInternalCall(prefix + "GetText", &GetText);
  ClrRuntime::AddInternalCall(prefix + "SetText", &SetText);
  ClrRuntime::AddInternalCall(prefix + "GetFontSize", &GetFontSize);
  ClrRuntime::AddInternalCall(prefix + "SetFontSize", &SetFontSize);
}

}  // namespace quarle
