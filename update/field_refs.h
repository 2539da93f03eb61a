#pragma once
// Reads a component field that names another object of the same template, as the screens
// of the version check carry them:
//
//   ReadRef(fields, reader, "btnConfirm", btnConfirm);   // "btnConfirm": {"ref": "Confirm/BtnConfirm"}
//
// A field the document leaves out keeps its value. A reference that names no object, or an
// object without the component, is a broken template: it throws std::runtime_error naming
// the field, and the document builder adds the object's name.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/document.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/core/rect_transform.h"

namespace quarle {

template <typename T>
void ReadRef(const nlohmann::json& fields, const engine::DocumentReader& reader, const char* key,
             engine::ObjectRef<T>& out) {
  auto it = fields.find(key);
  if (it == fields.end()) return;
  engine::GameObject* object = reader.Object(*it);
  T* found = nullptr;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    found = object;
  else if constexpr (std::is_same_v<T, engine::RectTransform>)
    found = object != nullptr ? object->rectTransform() : nullptr;
  else
    found = object != nullptr ? object->GetComponent<T>() : nullptr;
  if (found == nullptr)
    throw std::runtime_error(std::string("field \"") + key + "\": " + it->dump() +
                             (object == nullptr ? " names no object of the template"
                                                : " names an object without the field's component"));
  out = found;
}

}  // namespace quarle
