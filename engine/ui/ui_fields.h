#pragma once
// Readers for the field values of UI components in scene and template documents, and the
// reference remapping of copied hierarchies.
//   colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
//   vectors: [x, y] / [x, y, z] / [x, y, z, w]; rectangles: [x, y, width, height]
//   enumerations: the value's name ("Filled") or its number
//   assets: {"asset": name, "bundle": bundle} through the document's asset resolver, which
//           hands assets over as std::shared_ptr<Asset> (held as std::shared_ptr<void>)

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/document.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/ui/vector4.h"

namespace quarle::engine {

Color ReadColor(const nlohmann::json& j, Color fallback);
// "#RRGGBB", "#RRGGBBAA" (either case) or one of the common colour names ("red", "white", ...).
bool ParseHtmlColor(const std::string& text, Color& out);
Vector2 ReadVector2(const nlohmann::json& j, Vector2 fallback);
Vector3 ReadVector3(const nlohmann::json& j, Vector3 fallback);
Vector4 ReadVector4(const nlohmann::json& j, Vector4 fallback);
Rect ReadRectValue(const nlohmann::json& j, Rect fallback);
// The index of the name in `names`, or the number itself; throws std::runtime_error naming
// the value for an unknown name.
int ReadEnumIndex(const nlohmann::json& j, std::initializer_list<const char*> names, int fallback);

template <typename E>
E ReadEnum(const nlohmann::json& fields, const char* key, std::initializer_list<const char*> names,
           E fallback) {
  if (!fields.contains(key)) return fallback;
  return static_cast<E>(ReadEnumIndex(fields[key], names, static_cast<int>(fallback)));
}

template <typename T>
std::shared_ptr<T> ReadAsset(const DocumentReader& reader, const nlohmann::json& ref) {
  std::shared_ptr<void> raw = reader.Asset(ref);
  if (!raw) return nullptr;
  return std::dynamic_pointer_cast<T>(std::static_pointer_cast<Asset>(raw));
}

// Points a reference into the original hierarchy at its copy.
template <typename T>
void Remap(ObjectRef<T>& ref, const CloneMap& map) {
  T* target = ref.Get();
  if (target == nullptr) return;
  auto it = map.find(target);
  if (it != map.end()) ref = static_cast<T*>(it->second);
}

}  // namespace quarle::engine
