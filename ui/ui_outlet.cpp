/*
 * Reads a list of named references and turns each referenced object into the component its type
 * name asks for. The lookup happens while reading, so a component must already be on the object by
 * then to be found.
 */
#include "ui/ui_outlet.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/core/document.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_fields.h"

namespace quarle {

namespace {

// The component of the registered type `typeName` on `object`: the registry makes a
// sample of the type to compare with.
engine::Object* ComponentByTypeName(engine::GameObject* object, const std::string& typeName) {
  if (object == nullptr) return nullptr;
  if (typeName.empty() || typeName == "GameObject") return object;
  if (typeName == "Transform" || typeName == "RectTransform") return object->transform();
  // An unregistered name ends here, before Create is asked for it.
  if (!engine::ComponentRegistry::Has(typeName)) return nullptr;
  const std::unique_ptr<engine::Component> sample = engine::ComponentRegistry::Create(typeName);
  // Exact types are compared, so a component of a derived class does not match; the first match
  // wins.
  for (const auto& c : object->components())
    if (typeid(*c) == typeid(*sample)) return c.get();
  return nullptr;
}

}  // namespace

void UIOutlet::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  if (!fields.contains("OutletInfos")) return;
  OutletInfos.clear();
  for (const nlohmann::json& entry : fields["OutletInfos"]) {
    OutletInfo info;
    info.Name = entry.value("Name", std::string());
    info.ComponentType = entry.value("ComponentType", std::string());
    if (entry.contains("Object"))
      info.Object = ComponentByTypeName(reader.Object(entry["Object"]), info.ComponentType);
    // Added even when nothing was found, so the name stays listed with an empty reference.
    OutletInfos.push_back(std::move(info));
  }
}

void UIOutlet::RemapReferences(const engine::CloneMap& map) {
  for (OutletInfo& info : OutletInfos) engine::Remap(info.Object, map);
}

}  // namespace quarle
