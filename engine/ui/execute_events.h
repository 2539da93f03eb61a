#pragma once
// Delivers one event to the handlers on an object. Every enabled component of the object
// that implements the handler interface is called, in component order; a handler that
// throws is logged and the others still run. Handlers may destroy objects: each component
// is looked up again right before it is called.

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle_guard.h"
#include "engine/core/object_ref.h"
#include "engine/ui/event_handlers.h"

namespace quarle::engine {

struct ExecuteEvents {
  template <typename Handler, typename Data>
  static bool Execute(GameObject* target, std::type_identity_t<Data>& data, void (Handler::*method)(Data&)) {
    if (target == nullptr) return false;
    std::vector<std::pair<ObjectRef<Component>, Handler*>> handlers;
    for (const auto& c : target->components())
      if (auto* h = dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get(), h);
    bool any = false;
    for (auto& [ref, handler] : handlers) {
      Component* c = ref.Get();
      if (c == nullptr || !c->isActiveAndEnabled()) continue;
      any = true;
      Guarded([&, h = handler] { (h->*method)(data); });
    }
    return any;
  }

  // Sends the event to the first object from `root` upwards that handles it; returns that
  // object, or nullptr.
  template <typename Handler, typename Data>
  static GameObject* ExecuteHierarchy(GameObject* root, std::type_identity_t<Data>& data,
                                      void (Handler::*method)(Data&)) {
    GameObject* target = GetEventHandler<Handler>(root);
    if (target == nullptr) return nullptr;
    Execute<Handler, Data>(target, data, method);
    return target;
  }

  template <typename Handler>
  static bool CanHandle(const GameObject* object) {
    if (object == nullptr || !object->activeInHierarchy()) return false;
    for (const auto& c : object->components())
      if (dynamic_cast<Handler*>(c.get()) != nullptr && c->isActiveAndEnabled()) return true;
    return false;
  }

  // The first object from `root` upwards with an enabled handler, or nullptr.
  template <typename Handler>
  static GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* o = root; o != nullptr; o = o->parent())
      if (CanHandle<Handler>(o)) return o;
    return nullptr;
  }
};

}  // namespace quarle::engine
