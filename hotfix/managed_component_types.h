#pragma once
// The component types the hot-fix code names (GetComponent<T>, AddComponent("Image")): each
// type name with the test that a native component is one, how to add one, and the framework
// class that wraps it. Transform, RectTransform and Component are built in; every type of the
// engine's component registry (the names documents use) is found on first use. A module
// that gives the hot-fix code a framework class for its component registers it:
//   ManagedComponentTypes::Register<engine::Image>("Image");   // and `public class Image : Component`

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/component.h"

namespace quarle {

class ManagedComponentTypes {
 public:
  struct Entry {
    std::string managedClass;  // the framework class of the wrapper; "Component" when none
    std::function<bool(const engine::Component&)> is;
    std::function<engine::Component*(engine::GameObject&)> add;  // empty: cannot be added
  };

  // T's components answer `name`; the wrapper class is `managedClass` (default: `name`).
  template <typename T>
  static void Register(const std::string& name, std::string managedClass = {}, bool addable = true) {
    Entry entry;
    entry.managedClass = managedClass.empty() ? name : std::move(managedClass);
    entry.is = [](const engine::Component& c) {
      if constexpr (std::is_same_v<T, engine::Component>) {
        return true;
      } else {
        return dynamic_cast<const T*>(&c) != nullptr;
      }
    };
    if constexpr (std::is_default_constructible_v<T>) {
      if (addable)
        entry.add = [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<T>(); };
    }
    Add(name, std::type_index(typeid(T)), std::move(entry));
  }

  // The entry of a type name, or null when neither registered nor in the component registry.
  static const Entry* Find(const std::string& name);
  // The framework class for the wrapper of `component` ("Component" when its exact type has none).
  static const std::string& ManagedClassOf(const engine::Component& component);

 private:
  static void Add(const std::string& name, std::type_index type, Entry entry);
};

}  // namespace quarle
