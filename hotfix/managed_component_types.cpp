/*
 * Keeps two tables: from a type name to the way to test, add and wrap such a component, and from
 * an exact native type to its framework class name. Both lookups first make sure that the built-in
 * types are registered. Find then falls back to the engine's component registry and stores what it
 * learns, so the probe instance is made once per name.
 */
#include "hotfix/managed_component_types.h"

#include <map>
#include <memory>

#include "engine/core/document.h"
#include "engine/core/rect_transform.h"

namespace quarle {
namespace {

struct Tables {
  std::map<std::string, ManagedComponentTypes::Entry> byName;
  std::map<std::type_index, std::string> classByType;
};

Tables& State() {
  static Tables tables;
  return tables;
}

const std::string& PlainComponent() {
  static const std::string name = "Component";
  return name;
}

// The static initialiser runs once. It must not reach Find or ManagedClassOf, which would enter it
// again; Register only calls Add.
void EnsureBuiltIns() {
  static const bool done = [] {
    ManagedComponentTypes::Register<engine::Component>("Component", "Component", /*addable=*/false);
    ManagedComponentTypes::Register<engine::Transform>("Transform", "Transform", false);
    ManagedComponentTypes::Register<engine::RectTransform>("RectTransform", "RectTransform", false);
    return true;
  }();
  (void)done;
}

}  // namespace

void ManagedComponentTypes::Add(const std::string& name, std::type_index type, Entry entry) {
  // The class name is copied out first, because the next line moves the entry away.
  State().classByType[type] = entry.managedClass;
  State().byName[name] = std::move(entry);
}

const ManagedComponentTypes::Entry* ManagedComponentTypes::Find(const std::string& name) {
  EnsureBuiltIns();
  auto found = State().byName.find(name);
  if (found != State().byName.end()) return &found->second;
  if (!engine::ComponentRegistry::Has(name)) return nullptr;
  // A document component type: its exact type is learnt from one probe instance.
  std::unique_ptr<engine::Component> probe = engine::ComponentRegistry::Create(name);
  if (!probe) return nullptr;
  const std::type_index type(typeid(*probe));
  probe.reset();
  Entry entry;
  entry.managedClass = name;
  // The exact type is compared here, so subclasses do not match, unlike the dynamic_cast test that
  // Register sets up.
  entry.is = [type](const engine::Component& c) { return std::type_index(typeid(c)) == type; };
  entry.add = [name](engine::GameObject& go) {
    return go.AddComponent(engine::ComponentRegistry::Create(name));
  };
  Add(name, type, std::move(entry));
  return &State().byName.at(name);
}

const std::string& ManagedComponentTypes::ManagedClassOf(const engine::Component& component) {
  EnsureBuiltIns();
  // The component registry is not asked here: a type known only there counts as "Component" until
  // Find has been called with its name.
  auto found = State().classByType.find(std::type_index(typeid(component)));
  return found != State().classByType.end() ? found->second : PlainComponent();
}

}  // namespace quarle
